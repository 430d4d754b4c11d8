/*
 * Builds the list window for one due kind and runs it to its end. OpenDueList makes the titles,
 * hands the window to the host and saves and recounts after ExecuteDialog has returned. Inside, an
 * event goes first through ListWindow::HandleEvent, which passes the window's own commands to
 * DoCommand; the actions there get the window itself as a list view and reach it through List,
 * SetRange and FocusItem. Caller, window and actions share one list, and its count after each
 * event decides whether the window ends.
 */
#include "dialogs/due_list.h"

#include <memory>

#include "dates/deadline.h"
#include "platform/cp437.h"
#include "tui/button.h"
#include "tui/static_text.h"

namespace dialogs {
namespace {

// Shifts only 'a' to 'z', so 'm' becomes 'M'. Another character passes unchanged, so the result
// need not be a named kind and a switch over it needs a default.
customers::DueKind UpperKind(char kind) {
  return static_cast<customers::DueKind>(
      kind >= 'a' && kind <= 'z' ? static_cast<char>(kind - 'a' + 'A') : kind);
}

}  // namespace

DueListTitles TitlesOfList(char kind, const DueDeadlines& deadlines) {
  DueListTitles t;
  switch (UpperKind(kind)) {
    case customers::kDunning:
      t.title = platform::Cp("Mahnungen (Versäumnis über ") +
                dates::DeadlineText(deadlines.dunning).str() + ")";
      t.print_title = t.title;
      t.help_ctx = kHcDunningList;
      break;
    case customers::kReminder:
      t.title = "Erinnerungen (bis " + deadlines.reminder_horizon + ")";
      t.print_title = t.title;
      t.help_ctx = kHcReminderList;
      break;
    case customers::kNotice: {
      // The common tail also closes the bracket: a deadline of 60 gives "2 Monate unbearbeitet)",
      // and the two texts differ only in "über" and "seit".
      const std::string span = dates::DeadlineText(deadlines.notice).str() + " unbearbeitet)";
      t.title = platform::Cp("Hinweise (über ") + span;
      t.print_title = "Hinweise (seit " + span;
      t.help_ctx = kHcNoticeList;
      break;
    }
    default:
      t.title = t.print_title = "Liste";
      break;
  }
  return t;
}

DueListDialog::DueListDialog(tui::DialogHost& host, char kind, customers::RecordCollection* list,
                             const DueListTitles& titles, const EntryDates& dates,
                             SearchSettings* search, platform::PrintSpooler* spooler,
                             DueListCheck* check)
    : ListWindow(host, tui::Point{78, 22}, titles.title, list, dates, search, spooler),
      kind_(UpperKind(kind)),
      check_(check) {
  using tui::Rect;
  set_help_ctx(titles.help_ctx);
  // The base constructor took the title as heading; without this call the notices would print
  // under "über".
  set_print_title(titles.print_title);
  InsertDetail(DetailTexts::kKinds, Rect(34, 17, 74, 19), "Ergebnis: %s");
  Insert(std::make_unique<tui::StaticText>(Rect(63, 1, 75, 2), "Termin:"));
  Insert(std::make_unique<tui::Button>(Rect(62, 2, 77, 4), "~n~euer Termin", kCmNewAppointment,
                                       tui::kBfDefault));
  // The buttons below have fixed places, so the notices window keeps a gap at rows 5 and 6.
  if (kind_ != customers::kNotice) {
    Insert(std::make_unique<tui::Button>(Rect(62, 5, 77, 7), "~V~erschieben", kCmPostpone,
                                         tui::kBfNormal));
  }
  Insert(std::make_unique<tui::Button>(Rect(62, 8, 77, 10), "~i~n Arbeit", kCmMarkInWork,
                                       tui::kBfNormal));
  Insert(
      std::make_unique<tui::Button>(Rect(62, 11, 77, 13), "~S~uchen", kCmSearch, tui::kBfNormal));
  InsertClosingButtons();
}

// The base goes first because the actions run inside it and may empty the list. A list that is
// empty at opening closes the window at its first event too.
void DueListDialog::HandleEvent(tui::Event& event) {
  ListWindow::HandleEvent(event);
  // Once is enough: the command closes the window when it comes round.
  if (!closing_ && collection().ItemCount() == 0) {
    closing_ = true;
    PutEvent(tui::Event::Command(tui::kCmOK));
  }
}

void DueListDialog::SetRange(int32_t) { list()->Recount(); }

void DueListDialog::FocusItem(int32_t index) {
  FocusEntry(index);
  // The entry at the focused place may be another one now, even when the place stayed.
  RefreshDetails();
}

void DueListDialog::DoCommand(uint16_t command) {
  switch (command) {
    case kCmNewAppointment:
      ProcessAndNewAppointment(host(), *this, focused(), *check_, dates());
      break;
    case kCmPostpone:
      // The notices window has no such button; the command does nothing there either.
      if (kind_ != customers::kNotice) Postpone(host(), *this, focused(), *check_, dates());
      break;
    case kCmMarkInWork:
      MarkInWork(host(), *this, focused(), *check_, dates());
      break;
    default:
      break;
  }
}

uint16_t OpenDueList(tui::DialogHost& host, char kind, customers::RecordCollection& list,
                     const DueDeadlines& deadlines, const EntryDates& dates, SearchSettings* search,
                     platform::PrintSpooler* spooler, DueListCheck& check) {
  search->Reset();
  auto window = std::make_unique<DueListDialog>(host, kind, &list, TitlesOfList(kind, deadlines),
                                                dates, search, spooler, &check);
  const uint16_t end = host.ExecuteDialog(std::move(window), nullptr);
  // Needed after Esc as well, since the actions have already changed the list and cancelling does
  // not undo them.
  check.SaveList(list);
  check.Recount();
  host.Redraw();
  return end;
}

}  // namespace dialogs
