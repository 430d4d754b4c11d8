// What the customer list and the due-list windows share: a modal dialog with the list of a
// collection, its scroll bar and label, the position line and the detail lines of the focused
// customer (refreshed at every move of the focus), the buttons O~K~, ~H~ilfe and D~r~uck, and the
// search and print commands. A window derived from it puts in its own button column and its
// line of the contact kinds, and acts on its own commands.
#ifndef FRISTWARTE_DIALOGS_LIST_WINDOW_H_
#define FRISTWARTE_DIALOGS_LIST_WINDOW_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "dates/today.h"
#include "dialogs/customer_list_box.h"
#include "dialogs/search.h"
#include "divers/counted_string.h"
#include "platform/print_spooler.h"
#include "tui/dialog_host.h"
#include "tui/static_text.h"
#include "tui/window.h"

namespace dialogs {

// The "D~r~uck" button of the list windows.
inline constexpr uint16_t kCmPrint = 1001;

// What the windows measure dates from: today, and the standard deadline that an empty
// appointment entry stands for.
struct EntryDates {
  dates::DayNumber today = 0;
  dates::DaySpan default_deadline = 0;
  // The date unit that reads the words for today and incomplete dates (not owned). REQUIRES:
  // set before a date is read.
  const dates::Today* reader = nullptr;
};

// The texts of the seven detail lines for the focused customer.
struct DetailTexts {
  enum Line {
    kPosition,      // "Pos=%s": focused index + 1, "/", count
    kAppointment,   // "nächster Termin %s": "offen" or weekday and date
    kDistance,      // grace period or missed by how long
    kComment,       // "Kommentar: %s"
    kFirstContact,  // "1.Kontakt am %s"
    kLastContact,   // "letzter Kontakt am %s"
    kKinds,         // the kinds of the last contact
    kLines
  };
  std::array<divers::Text, kLines> lines;

  // From the entry at index, measured from today. Outside the collection (an empty one) the
  // position reads as for index 0 («1/0») and the other lines are empty.
  void Fill(const customers::RecordCollection& coll, int32_t index, dates::DayNumber today);
};

// The parameter text of the next appointment, drawn in the colour the dialog gives its frame
// icons, so that it stands out in every palette mode.
class AppointmentLine : public tui::ParamText {
 public:
  using tui::ParamText::ParamText;
  tui::Palette GetPalette() const override;
};

// The comment detail over two lines: wrapped at blanks where the text then fits, otherwise
// broken within words, so that a comment without blanks shows whole too.
class CommentLines : public tui::ParamText {
 public:
  using tui::ParamText::ParamText;
  void Draw(tui::Canvas& canvas) override;
};

class ListWindow : public tui::Dialog {
 public:
  // A centred dialog of the size over the collection (not owned), focused on its first entry.
  // The detail lines and the printout measure from dates.today; the search works on *search,
  // "D~r~uck" prints through *spooler (neither owned). The search dialog, the printer's prompts
  // and the derived window's dialogs run in the host, which must outlive the window.
  ListWindow(tui::DialogHost& host, tui::Point size, std::string_view title,
             customers::RecordCollection* coll, const EntryDates& dates, SearchSettings* search,
             platform::PrintSpooler* spooler);

  CustomerListBox* list() const { return list_; }
  customers::RecordCollection& collection() const { return *coll_; }
  const DetailTexts& details() const { return details_; }
  const EntryDates& dates() const { return dates_; }
  tui::DialogHost& host() const { return host_; }
  // The focused index; 0 in an empty list, so callers check it against the count.
  int32_t focused() const { return list_->focused(); }
  bool FocusInRange() const { return focused() >= 0 && focused() < coll_->ItemCount(); }

  // Moves the focus to an entry (kept within the list); the details follow.
  void FocusEntry(int32_t index);
  // The detail lines from the focused entry, redrawn.
  void RefreshDetails();

  // The heading of the printout; the window's title unless set otherwise.
  const std::string& print_title() const { return print_title_; }
  void set_print_title(std::string_view title) { print_title_ = std::string(title); }

  // A move of the list's focus refreshes the details; after the dialog's own handling every
  // command is taken here: search, print, and the derived window's commands.
  void HandleEvent(tui::Event& event) override;

 protected:
  // A detail line's text at its place in the window.
  void InsertDetail(DetailTexts::Line line, const tui::Rect& bounds, std::string_view format);
  // The buttons below the list: O~K~, ~H~ilfe, D~r~uck (after the window's own buttons, for the
  // tab order).
  void InsertClosingButtons();
  // A command of the window's own buttons; the base has none.
  virtual void DoCommand(uint16_t command);

 private:
  // The whole collection under print_title() through the spooler; a job the user gives up on
  // has been reported and the window stays as it was.
  void Print();

  tui::DialogHost& host_;
  customers::RecordCollection* coll_;
  EntryDates dates_;
  SearchSettings* search_;
  platform::PrintSpooler* spooler_;
  std::string print_title_;
  CustomerListBox* list_ = nullptr;
  DetailTexts details_;
};

}  // namespace dialogs

#endif  // FRISTWARTE_DIALOGS_LIST_WINDOW_H_
