// The appointment check: it sorts every customer into the dunning, reminder or notice list or
// none, keeps the three lists and their files, counts them for the status line and the console
// report, and decides at start-up whether the full check has to run. The deadlines come from the
// timing settings, which the program's shell owns; it hands them in through CheckSettings. What
// the check shows the user goes through CheckUi, which the application provides once it exists.
#ifndef FRISTWARTE_CUSTOMERS_APPOINTMENT_CHECK_H_
#define FRISTWARTE_CUSTOMERS_APPOINTMENT_CHECK_H_

#include <cstdint>
#include <string>

#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "divers/counted_string.h"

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

// Message box options: the kind plus the buttons.
inline constexpr uint16_t kErrorBox = 1;
inline constexpr uint16_t kInformationBox = 2;
inline constexpr uint16_t kOkButton = 0x400;

class CheckUi {
 public:
  virtual ~CheckUi() = default;
  // A message box; lines start with 0x03 (centred) and are separated by CR.
  virtual void ShowMessage(const std::string& text, uint16_t options) = 0;
  // Commands 111, 112, 113 (the three lists) follow the counters.
  virtual void EnableCommand(uint16_t command, bool enabled) = 0;
};

// The settings in use; defaults (and nothing recorded) until the shell sets its own. nullptr
// restores the defaults. Return the previous one.
CheckSettings* SetCheckSettings(CheckSettings* settings);
CheckSettings& TheCheckSettings();
// The application's side; none until it exists (nullptr): then no command is touched and a
// message is written on the console.
CheckUi* SetCheckUi(CheckUi* ui);

// 1 when "/CHECK" was given; set to 1 again to ask the application to open the due lists.
uint8_t EmbeddedFlag();
void SetEmbeddedFlag(uint8_t flag);

// The three counters as of the last Recount. They are 32-bit: a list can hold more than 32767.
int32_t DunningCount();
int32_t ReminderCount();
int32_t NoticeCount();
// For tests: counters and the embedded flag back to 0.
void ResetCheckState();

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

// Applies an edited record: overwrites the customer (found by old's name) in the customer table,
// removes it from every due list and files new into the list where it now belongs. A customer
// that is not in the table gets the message "Kunde nicht in" / "Datenbank gefunden" and the
// table stays as it is. The caller runs Recount afterwards.
void Reclassify(const CustomerRecord& old_record, const CustomerRecord& new_record, ListView* view,
                int32_t* focus);

// Rebuilds the three lists from the customer table, saves them with the customer file's stamp,
// records the check and recounts. The result is that of reclassifying every customer in table
// order, built in O(n log n).
void RunCheck();

// Counters := list sizes; with an application, the list commands follow them.
void Recount();

// Whether the full check has to run at start-up: the lists' stamps differ from the customer
// file's, or in embedded mode the next check date has come. Writes its lines in information
// mode.
bool CheckDue();

// The "~C~heck" command: RunCheck, then either the automatic opening of the lists (embedded flag
// := 1) or a message with the counts.
void CheckReport();
// The text of that message.
std::string CheckReportText();

// The weekday abbreviation, "," and the date of the last day of a reminder period of lead days.
divers::Text ReminderHorizonText(int32_t lead);

}  // namespace customers

#endif  // FRISTWARTE_CUSTOMERS_APPOINTMENT_CHECK_H_
