/*
 * Lets the user change the double-click delay and the button swap, each by a different route. The
 * scroll bar writes the delay into the program at every change, so the click tester shows its
 * effect at once, and the value saved at construction is written back unless the dialog ends with
 * OK. The swap travels in the data record and reaches the program only after OK.
 */
#include "dialogs/mouse_options.h"

#include <algorithm>

#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/label.h"
#include "tui/program.h"

namespace dialogs {

ClickTester::ClickTester(const tui::Rect& bounds, std::string_view text)
    : tui::StaticText(bounds, text) {}

void ClickTester::HandleEvent(tui::Event& event) {
  tui::StaticText::HandleEvent(event);
  if (event.what != tui::kEvMouseDown) return;
  if (event.mouse.double_click) {
    clicked_ = !clicked_;
    DrawView();
  }
  // Single clicks are used up as well, without a change of colour.
  ClearEvent(event);
}

void ClickTester::Draw(tui::Canvas& canvas) {
  const uint8_t attr = GetColor(clicked_ ? 2 : 1);
  // The scale text has 29 characters and its view 30 columns, so the fill gives the last column
  // the same colour.
  canvas.FillRow(0, 0, size().x, ' ', attr);
  canvas.Text(0, 0, GetText(), attr, size().x);
}

tui::Palette ClickTester::GetPalette() const {
  static constexpr char kPalette[] = {tui::kDlgLabelNormal, tui::kDlgLabelSelected};
  return tui::Palette(kPalette, 2);
}

MouseDialog::MouseDialog(tui::Program& program)
    : tui::Dialog(tui::Rect(0, 0, 38, 12), "Maus-Optionen"), program_(&program) {
  set_options(options() | tui::kOfCentered);
  saved_delay_ = static_cast<uint16_t>(program.double_click_ticks());
  scroll_bar_ = Insert(std::make_unique<tui::ScrollBar>(tui::Rect(4, 4, 34, 5)));
  // Only the bar's value is clamped: a delay of 30 would show as 20, yet saved_delay_ keeps 30 for
  // the way back.
  scroll_bar_->SetParams(std::clamp<int>(saved_delay_, 1, 20), 1, 20, 20, 1);
  scroll_bar_->set_options(scroll_bar_->options() | tui::kOfSelectable);
  Insert(std::make_unique<tui::Label>(tui::Rect(5, 2, 34, 3), "~D~oppelklickgeschwindigkeit",
                                      scroll_bar_));
  Insert(std::make_unique<ClickTester>(tui::Rect(4, 3, 34, 4), "schnell     mittel    langsam"));
  Insert(std::make_unique<tui::CheckBoxes>(tui::Rect(6, 6, 32, 7),
                                           std::vector<std::string>{"~T~asten vertauschen"}));
  Insert(
      std::make_unique<tui::Button>(tui::Rect(2, 9, 12, 11), "O~K~", tui::kCmOK, tui::kBfDefault));
  Insert(std::make_unique<tui::Button>(tui::Rect(14, 9, 24, 11), "~A~bbruch", tui::kCmCancel,
                                       tui::kBfNormal));
  Insert(std::make_unique<tui::Button>(tui::Rect(26, 9, 36, 11), "~H~ilfe", tui::kCmHelp,
                                       tui::kBfNormal));
  scroll_bar_->Select();
}

void MouseDialog::HandleEvent(tui::Event& event) {
  // The delay goes back before the base dialog gets the event and may clear it.
  if (event.what == tui::kEvCommand && event.message.command == tui::kCmCancel) {
    program_->set_double_click_ticks(saved_delay_);
  }
  tui::Dialog::HandleEvent(event);
  if (event.what == tui::kEvBroadcast && event.message.command == tui::kCmScrollBarChanged &&
      event.message.info == scroll_bar_) {
    program_->set_double_click_ticks(scroll_bar_->value());
    ClearEvent(event);
  }
}

bool EditMouseOptions(tui::Program& program) {
  auto dialog = std::make_unique<MouseDialog>(program);
  dialog->set_help_ctx(kHcMouseOptions);
  // Read before the dialog is moved into ExecuteDialog, as the pointer is empty afterwards.
  const uint16_t saved = dialog->saved_delay();
  MouseOptionsData data;
  data.swap_buttons = program.mouse_buttons_swapped() ? 1 : 0;
  const uint16_t result = program.ExecuteDialog(std::move(dialog), &data);
  if (result != tui::kCmOK) {
    // Also when the dialog was closed without the cancel command (its close icon).
    program.set_double_click_ticks(saved);
    return false;
  }
  // Bit 0 stands for the first check box, the only one in the dialog.
  program.set_mouse_buttons_swapped((data.swap_buttons & 1) != 0);
  return true;
}

}  // namespace dialogs
