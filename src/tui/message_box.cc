/*
 * Builds a modal dialog from a text and an options word and runs it on a host's desktop. The
 * layout is worked out from the inside: the longest line, the button row and the title settle the
 * width, the text wrapped to that width settles the height, and the dialog is filled last.
 * MakeMessageBox needs only a desktop size, so the layout can be tested without a running program.
 */
#include "tui/message_box.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tui/button.h"
#include "tui/static_text.h"

namespace tui {
namespace {

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
constexpr int kMargin = 3;  // columns between the frame and the text on either side

struct ButtonDef {
  uint16_t flag;
  const char* title;
  uint16_t command;
};
constexpr ButtonDef kButtons[] = {
    {kMfYesButton, "~J~a", kCmYes},
    {kMfNoButton, "~N~ein", kCmNo},
    {kMfOKButton, "O~K~", kCmOK},
    {kMfCancelButton, "~A~bbruch", kCmCancel},
};

std::string TitleOf(uint16_t options) {
  switch (options & 0x03) {
    case kMfWarning:
      return "Warnung";
    case kMfError:
      return "Fehler";
    case kMfInformation:
      return "Information";
    default:
      return platform::Cp("Bestätigung");
  }
}

}  // namespace

std::unique_ptr<Dialog> MakeMessageBox(std::string_view text, uint16_t options,
                                       Point desktop_size) {
  std::vector<const ButtonDef*> buttons;
  for (const ButtonDef& b : kButtons) {
    if (options & b.flag) buttons.push_back(&b);
  }
  const int n = static_cast<int>(buttons.size());
  // With no buttons the gap term would be -2, so the row's width is set to 0 instead.
  const int buttons_width = n > 0 ? n * kButtonWidth + (n - 1) * kButtonGap : 0;
  const std::string title = TitleOf(options);

  // The widest line decides, unless the buttons or the title need more room.
  int longest = 0;
  for (const TextLine& l : LayoutText(text, 0x7FFF)) {
    longest = std::max(longest, static_cast<int>(l.text.size()));
  }
  const int inner = std::max({longest, buttons_width, static_cast<int>(title.size()) + 8});
  // The upper bound is raised to 10 because std::clamp needs its bounds in order.
  const int width = std::clamp(inner + 2 * kMargin, 10, std::max(10, desktop_size.x));
  const int text_width = width - 2 * kMargin;
  const int lines = std::max(1, static_cast<int>(LayoutText(text, text_width).size()));
  // Six rows surround the text: the frame twice, a blank row above and below it, and two for the
  // buttons. A desktop too low takes rows from the text, not from the buttons.
  const int height = std::clamp(lines + 6, 7, std::max(7, desktop_size.y));
  const int text_rows = height - 6;

  auto d = std::make_unique<Dialog>(Rect(0, 0, width, height), title);
  d->set_options(d->options() | kOfCentered);
  d->Insert(std::make_unique<StaticText>(Rect(kMargin, 2, width - kMargin, 2 + text_rows), text));
  int x = (width - buttons_width) / 2;
  for (const ButtonDef* b : buttons) {
    d->Insert(std::make_unique<Button>(Rect(x, height - 3, x + kButtonWidth, height - 1), b->title,
                                       b->command, kBfNormal));
    x += kButtonWidth + kButtonGap;
  }
  return d;
}

uint16_t MessageBox(DialogHost& host, std::string_view text, uint16_t options) {
  const std::optional<Point> desktop = host.DesktopSize();
  if (!desktop) return kCmCancel;
  return host.ExecuteDialog(MakeMessageBox(text, options, *desktop), nullptr);
}

}  // namespace tui
