/*
 * Lays out the dialog common to the list windows and keeps its detail lines in step with the
 * focused entry. The text views are bound once to strings held in details_; DetailTexts::Fill
 * rewrites those strings, and a redraw then shows them. A focus move arrives as a broadcast and
 * ends in RefreshDetails, while a command passes through Dialog::HandleEvent first and is then
 * sorted into search, print or DoCommand. A derived constructor adds its own views after this one
 * and calls InsertClosingButtons last.
 */
#include "dialogs/list_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "customers/customer_record.h"
#include "dates/date_reading.h"
#include "dialogs/print_action.h"
#include "platform/cp437.h"
#include "tui/button.h"
#include "tui/label.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"

namespace dialogs {

void CommentLines::Draw(tui::Canvas& c) {
  const uint8_t color = GetColor(1);
  c.Fill(GetExtent(), ' ', color);
  const std::string text = GetText();
  // At least 1, because this is the step of the loop below, which would never end with a step of
  // 0.
  const size_t width = static_cast<size_t>(std::max(1, size().x));
  std::vector<tui::TextLine> lines = tui::LayoutText(text, size().x);
  // Wrapping at blanks can need more lines than the view has. The text is then cut every width
  // characters: "Kommentar: " with 80 characters makes 91, which fills 72 columns and 19 of the
  // second line.
  if (static_cast<int>(lines.size()) > size().y) {
    lines.clear();
    for (size_t i = 0; i < text.size(); i += width) lines.push_back({text.substr(i, width)});
  }
  for (int y = 0; y < size().y && y < static_cast<int>(lines.size()); ++y) {
    c.Text(0, y, lines[static_cast<size_t>(y)].text, color, size().x);
  }
}

void DetailTexts::Fill(const customers::RecordCollection& coll, int32_t index,
                       dates::DayNumber today) {
  const int32_t count = coll.ItemCount();
  if (index < 0 || index >= count) {
    // Clears what the last customer left behind; the position is set after the loop, which would
    // otherwise wipe it.
    for (divers::Text& line : lines) line = divers::Text();
    lines[kPosition] = customers::PositionText(0, count);
    return;
  }
  const customers::CustomerRecord& r = coll.At(index);
  lines[kPosition] = customers::PositionText(index, count);
  lines[kAppointment] = customers::AppointmentText(r.NextAppointment());
  lines[kDistance] = customers::DistanceText(r.NextAppointment(), today);
  lines[kComment] = r.GetComment();
  lines[kFirstContact] = dates::DateText(r.FirstContact());
  lines[kLastContact] = dates::DateText(r.LastContact());
  lines[kKinds] = customers::KindsText(r.Kinds());
}

// A palette of one entry, which maps the text's only colour to the dialog's frame icons. The array
// is static so that it outlasts the call.
tui::Palette AppointmentLine::GetPalette() const {
  static constexpr char kPalette[] = {tui::kDlgFrameIcons};
  return tui::Palette(kPalette, sizeof kPalette);
}

ListWindow::ListWindow(tui::DialogHost& host, tui::Point size, std::string_view title,
                       customers::RecordCollection* coll, const EntryDates& dates,
                       SearchSettings* search, platform::PrintSpooler* spooler)
    : tui::Dialog(tui::Rect(0, 0, size.x, size.y), title),
      host_(host),
      coll_(coll),
      dates_(dates),
      search_(search),
      spooler_(spooler),
      print_title_(title) {
  using tui::Rect;
  set_options(options() | tui::kOfCentered);
  // The order is fixed by the pointers: the list box takes the scroll bar, and the label takes the
  // list box.
  auto* bar = Insert(std::make_unique<tui::ScrollBar>(Rect(60, 2, 61, 12)));
  list_ = Insert(std::make_unique<CustomerListBox>(Rect(2, 2, 60, 12), bar, coll));
  Insert(std::make_unique<tui::Label>(Rect(3, 1, 17, 2), "K~u~ndenliste", list_));
  InsertDetail(DetailTexts::kPosition, Rect(20, 1, 40, 2), "Pos=%s");
  auto* appointment = Insert(
      std::make_unique<AppointmentLine>(Rect(2, 13, 32, 14), platform::Cp("nächster Termin %s")));
  appointment->set_param(details_.lines[DetailTexts::kAppointment].stored());
  InsertDetail(DetailTexts::kDistance, Rect(34, 13, 74, 14), "%s");
  // The comment has the empty line below it too, so that all of its 80 characters show.
  auto* comment = Insert(std::make_unique<CommentLines>(Rect(2, 14, 74, 16), "Kommentar: %s"));
  comment->set_param(details_.lines[DetailTexts::kComment].stored());
  InsertDetail(DetailTexts::kFirstContact, Rect(2, 16, 32, 17), "1.Kontakt am %s");
  InsertDetail(DetailTexts::kLastContact, Rect(2, 17, 32, 18), "letzter Kontakt am %s");
  // The first fill, since the lines would otherwise stay empty until the focus moves.
  details_.Fill(*coll_, focused(), dates_.today);
}

void ListWindow::InsertDetail(DetailTexts::Line line, const tui::Rect& bounds,
                              std::string_view format) {
  auto* text = Insert(std::make_unique<tui::ParamText>(bounds, format));
  text->set_param(details_.lines[line].stored());
}

void ListWindow::InsertClosingButtons() {
  using tui::Rect;
  Insert(std::make_unique<tui::Button>(Rect(2, 19, 13, 21), "O~K~", tui::kCmOK, tui::kBfNormal));
  Insert(
      std::make_unique<tui::Button>(Rect(14, 19, 25, 21), "~H~ilfe", tui::kCmHelp, tui::kBfNormal));
  Insert(std::make_unique<tui::Button>(Rect(26, 19, 37, 21), "D~r~uck", kCmPrint, tui::kBfNormal));
}

void ListWindow::FocusEntry(int32_t index) { list_->FocusItemNum(index); }

void ListWindow::RefreshDetails() {
  details_.Fill(*coll_, focused(), dates_.today);
  DrawView();
}

void ListWindow::HandleEvent(tui::Event& event) {
  // Compared with list_ so that a broadcast from another list does not refresh the details.
  if (event.what == tui::kEvBroadcast && event.message.command == tui::kCmListItemSelected &&
      event.message.info == list_) {
    RefreshDetails();
    ClearEvent(event);
    return;
  }
  tui::Dialog::HandleEvent(event);
  if (event.what != tui::kEvCommand) return;
  // Read out before ClearEvent wipes the event. A command that DoCommand does not know is used up
  // here as well.
  const uint16_t command = event.message.command;
  ClearEvent(event);
  switch (command) {
    case kCmSearch:
      FocusEntry(SearchCustomers(host_, *coll_, focused(), search_));
      break;
    case kCmPrint:
      Print();
      break;
    default:
      DoCommand(command);
      break;
  }
}

void ListWindow::DoCommand(uint16_t) {}

void ListWindow::Print() { PrintCollection(host_, *coll_, print_title_, dates_.today, *spooler_); }

}  // namespace dialogs
