// The appointment check: it sorts every customer into the dunning, reminder or notice list or
// none, keeps the three lists and their files, counts them for the status line and the console
// report, and decides at start-up whether the full check has to run. The deadlines come from the
// timing settings, which the program's shell owns; it hands them in through CheckSettings. What
// the check shows the user goes through CheckUi, which the application provides once it exists,
// and before that the console.
#ifndef FRISTWARTE_CUSTOMERS_APPOINTMENT_CHECK_H_
#define FRISTWARTE_CUSTOMERS_APPOINTMENT_CHECK_H_

#include <cstdint>
#include <string>

#include "customers/customer_files.h"
#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "dates/today.h"
#include "divers/counted_string.h"
#include "persistence/status.h"
#include "platform/console.h"

namespace customers {

// The check's view of the timing settings.
struct CheckTiming {
  int32_t check_interval = 7;
  int32_t reference_day = 5;  // 0 Montag .. 6 Sonntag; another value is tolerated
  bool dynamic = true;
  int32_t reminder_lead = 7;
  int32_t in_work_deadline = 1;
  int32_t dunning_deadline = 3;
  int32_t notice_deadline = 60;
  dates::DayNumber last_check = 0;
  bool auto_open_lists = true;
};

class CheckSettings {
 public:
  virtual ~CheckSettings() = default;
  virtual CheckTiming Timing() = 0;
  // After a full check: LastCheck := day, StampAtLastCheck := stamp, and the block is saved.
  virtual void RecordCheck(dates::DayNumber day, const ChangeStamp& stamp) = 0;
};

// Message box options: the kind plus the buttons. The application shows the check's boxes with
// these options as they come, so they are the message box's own bits (the shell checks that).
inline constexpr uint16_t kErrorBox = 1;
inline constexpr uint16_t kInformationBox = 2;
inline constexpr uint16_t kOkButton = 0x400;

// The commands of the three due lists, which the check enables and disables: the shell's menu
// commands are these numbers.
inline constexpr uint16_t kDunningListCommand = 111;
inline constexpr uint16_t kReminderListCommand = 112;
inline constexpr uint16_t kNoticeListCommand = 113;

class CheckUi {
 public:
  virtual ~CheckUi() = default;
  // A message box; lines start with 0x03 (centred) and are separated by CR.
  virtual void ShowMessage(const std::string& text, uint16_t options) = 0;
  // The three lists' commands follow the counters.
  virtual void EnableCommand(uint16_t command, bool enabled) = 0;
};

// The due kind of a record on day today.
DueKind Classify(const CustomerRecord& record, const CheckTiming& timing, dates::DayNumber today);

// A due list's window, as Reclassify adjusts it.
class ListView {
 public:
  virtual ~ListView() = default;
  virtual const RecordCollection& List() const = 0;
  virtual void SetRange(int32_t count) = 0;
  virtual void FocusItem(int32_t index) = 0;
};

// The check and its program-wide state: the three counters, the embedded mode and the request
// to open the due lists. The start-up creates one for the run; the application attaches itself
// as its CheckUi while it exists.
class AppointmentCheck {
 public:
  // database, settings, today and console are not owned and outlive the check; the check works
  // on database's collections and files, today is the day it classifies on and gives the stamps
  // of its saves, console takes the messages while no CheckUi is attached.
  AppointmentCheck(Database& database, CheckSettings& settings, const dates::Today& today,
                   platform::Console& console)
      : db_(&database), settings_(&settings), today_(&today), console_(&console) {}
  AppointmentCheck(const AppointmentCheck&) = delete;
  AppointmentCheck& operator=(const AppointmentCheck&) = delete;

  CheckSettings& settings() { return *settings_; }
  // The application's side while it exists; nullptr when there is none: then no command is
  // touched and a message is written on the console.
  CheckUi* ui() const { return ui_; }
  void set_ui(CheckUi* ui) { ui_ = ui; }

  // Embedded mode: "/CHECK" was given, and the check decision considers the next check date.
  // It ends when the application takes the due lists up (TakeListRequest).
  bool embedded() const { return embedded_; }
  void set_embedded(bool embedded) { embedded_ = embedded; }
  // Information mode ("/?"): CheckDue writes its lines on the console.
  void set_info_mode(bool info_mode) { info_mode_ = info_mode; }
  // Asks the application to open the due lists one after another when it is idle; a check
  // with AutoOpenLists, the start of the application and a database switch ask for it.
  void RequestLists() { lists_requested_ = true; }
  bool lists_requested() const { return lists_requested_; }
  // The application's idle handler, when AutoOpenLists is set: true when the lists are to be
  // opened, either because they were asked for or because the program runs embedded. Both
  // end here.
  bool TakeListRequest();

  // The three counters as of the last Recount. They are 32-bit: a list can hold more than
  // 32767.
  int32_t dunning_count() const { return dunning_; }
  int32_t reminder_count() const { return reminders_; }
  int32_t notice_count() const { return notices_; }

  // Applies an edited record: overwrites the customer (found by old's name) in the customer
  // table, removes it from every due list and files new into the list where it now belongs. A
  // customer that is not in the table gets the message "Kunde nicht in" / "Datenbank gefunden"
  // and the table stays as it is. The caller runs Recount afterwards.
  void Reclassify(const CustomerRecord& old_record, const CustomerRecord& new_record,
                  ListView* view, int32_t* focus);

  // Rebuilds the three lists from the customer table, saves them with the customer file's
  // stamp, records the check and recounts. The result is that of reclassifying every customer
  // in table order, built in O(n log n). A failed save ends the check and is returned (the
  // counters stay as they were).
  persistence::Status RunCheck();

  // Counters := list sizes; with an application, the list commands follow them.
  void Recount();

  // Whether the full check has to run at start-up: the lists' stamps differ from the customer
  // file's, a list could not be read whole, or in embedded mode the next check date has come.
  // Writes its lines in information mode.
  bool CheckDue();

  // The "~C~heck" command: RunCheck, then either the request to open the lists (with
  // AutoOpenLists) or a message with the counts; a failed save is returned instead.
  persistence::Status CheckReport();
  // The text of that message.
  std::string CheckReportText() const;

  // The weekday abbreviation, "," and the date of the last day of a reminder period of lead
  // days.
  divers::Text ReminderHorizonText(int32_t lead);

 private:
  void ShowMessage(const std::string& text, uint16_t options);
  // The literal check: every customer reclassified one after another.
  void ReclassifyEach();

  Database* db_;
  CheckSettings* settings_;
  const dates::Today* today_;
  platform::Console* console_;
  CheckUi* ui_ = nullptr;
  bool embedded_ = false;
  bool info_mode_ = false;
  bool lists_requested_ = false;
  int32_t dunning_ = 0;
  int32_t reminders_ = 0;
  int32_t notices_ = 0;
};

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_APPOINTMENT_CHECK_H_
