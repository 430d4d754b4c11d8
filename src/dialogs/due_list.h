// The due-list windows "Mahnungen", "Erinnerungen" and "Hinweise": the customer list of one due
// list with its detail lines, search and printout, and a column of the three actions on the
// focused customer ("~n~euer Termin", "~V~erschieben" except for notices, "~i~n Arbeit"). A
// customer dealt with usually leaves the list; the window closes by itself when the last one
// has. Whatever way it closes, the list's file and the customer file are written and the
// counters taken again.
#ifndef FRISTWARTE_DIALOGS_DUE_LIST_H_
#define FRISTWARTE_DIALOGS_DUE_LIST_H_

#include <cstdint>
#include <string>

#include "customers/appointment_check.h"
#include "customers/record_collection.h"
#include "dialogs/due_actions.h"
#include "dialogs/list_window.h"
#include "dialogs/search.h"
#include "platform/print_spooler.h"
#include "tui/dialog_host.h"

namespace dialogs {

inline constexpr uint16_t kCmNewAppointment = 1020;
inline constexpr uint16_t kCmPostpone = 1021;
inline constexpr uint16_t kCmMarkInWork = 1022;

inline constexpr uint16_t kHcDunningList = 22;
inline constexpr uint16_t kHcReminderList = 23;
inline constexpr uint16_t kHcNoticeList = 24;

// What the titles are made of: the dunning and notice deadlines of the timing settings, and the
// text of the last day of the reminder period (the check's ReminderHorizonText of the lead).
struct DueDeadlines {
  int32_t dunning = 0;
  int32_t notice = 0;
  std::string reminder_horizon;
};

// A window's title, the heading of its printout and its help context.
struct DueListTitles {
  std::string title;
  std::string print_title;
  uint16_t help_ctx = 0;
};

// By kind (the due kind's letter, either case): "Mahnungen (Versäumnis über <deadline>)",
// "Erinnerungen (bis <horizon>)", "Hinweise (über <deadline> unbearbeitet)" printed as "Hinweise
// (seit ..."; any other kind gives "Liste" without help.
DueListTitles TitlesOfList(char kind, const DueDeadlines& deadlines);

class DueListDialog : public ListWindow, public customers::ListView {
 public:
  // The window of the kind ("M", "E", "H", either case) over the list (not owned); the actions
  // measure from dates and hand their edits to *check, the search works on *search, "D~r~uck"
  // prints under the print title through *spooler (none of them owned).
  DueListDialog(tui::DialogHost& host, char kind, customers::RecordCollection* list,
                const DueListTitles& titles, const EntryDates& dates, SearchSettings* search,
                platform::PrintSpooler* spooler, DueListCheck* check);

  customers::DueKind kind() const { return kind_; }

  // After every event: a list that has become empty closes the window (as if with OK).
  void HandleEvent(tui::Event& event) override;

  // customers::ListView: what Reclassify adjusts.
  const customers::RecordCollection& List() const override { return collection(); }
  void SetRange(int32_t count) override;
  void FocusItem(int32_t index) override;

 protected:
  // The three actions.
  void DoCommand(uint16_t command) override;

 private:
  customers::DueKind kind_;
  DueListCheck* check_;
  bool closing_ = false;
};

// Resets the search settings and runs the window of the kind (upper-cased here) over the list in
// the host; then, whatever ended it, the list and the customer file are saved, the counters taken
// again and the whole screen redrawn. Returns the command that ended the window.
uint16_t OpenDueList(tui::DialogHost& host, char kind, customers::RecordCollection& list,
                     const DueDeadlines& deadlines, const EntryDates& dates, SearchSettings* search,
                     platform::PrintSpooler* spooler, DueListCheck& check);

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_DUE_LIST_H_
