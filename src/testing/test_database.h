// For the tests of the customer files and of what sits on them: a program in /fw/ on an
// in-memory file system, a fixed clock, a recording console, a fake lock, a check on settings the
// test sets, and helpers that build records and customer files.
#ifndef FRISTWARTE_TESTING_TEST_DATABASE_H_
#define FRISTWARTE_TESTING_TEST_DATABASE_H_

#include <string>
#include <vector>

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "customers/customer_record.h"
#include "dates/calendar.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "divers/little_endian.h"
#include "divers/program_files.h"
#include "platform/host.h"
#include "testing/fake_database_locker.h"
#include "testing/fake_host_clock.h"
#include "testing/file_status_end.h"
#include "testing/mem_file_system.h"
#include "testing/program_end.h"
#include "testing/recording_console.h"

namespace customers {

inline CustomerRecord MakeRecord(std::string_view name, dates::DayNumber next = 0,
                                 AppointmentState state = kScheduled, dates::DayNumber edit = 0) {
  CustomerRecord r;
  r.SetName(Name(name));
  r.SetNextAppointment(next);
  r.SetState(state);
  r.SetEditDate(edit);
  return r;
}

inline std::string StampBytes(const ChangeStamp& s) {
  std::string bytes(8, '\0');
  divers::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), s.day);
  divers::PutI32(reinterpret_cast<uint8_t*>(bytes.data()) + 4, s.ticks);
  return bytes;
}

// A whole customer file: header text, 0x1A, stamp, records.
inline std::string FileImage(DatabasePart part, const ChangeStamp& stamp,
                             const std::vector<CustomerRecord>& records) {
  std::string bytes(PartHeaderText(part));
  bytes.push_back('\x1A');
  bytes += StampBytes(stamp);
  for (const CustomerRecord& r : records) {
    bytes.append(reinterpret_cast<const char*>(r.bytes.data()), CustomerRecord::kSize);
  }
  return bytes;
}

inline std::vector<std::string> Names(const RecordCollection& coll) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < coll.ItemCount(); ++i) names.push_back(coll.At(i).GetName().str());
  return names;
}

// Timing settings a test sets as it likes; RecordCheck counts the checks and keeps the last one.
class FakeCheckSettings : public CheckSettings {
 public:
  CheckTiming Timing() override { return timing; }
  void RecordCheck(dates::DayNumber day, const ChangeStamp& stamp) override {
    ++checks;
    last_day = day;
    last_stamp = stamp;
    timing.last_check = day;
  }
  CheckTiming timing;
  int checks = 0;
  dates::DayNumber last_day = 0;
  ChangeStamp last_stamp;
};

class TestDatabase {
 public:
  static constexpr const char* kDir = "/fw/";

  // Today is 7 March 1994 (a Monday) at 10:00 unless a test sets another day.
  TestDatabase() {
    clock_.Set(1994, 3, 7, 10, 0, 0);
    today.Refresh();
  }
  ~TestDatabase() { CloseDatabase(database); }

  void SetToday(int year, int month, int day) {
    clock_.Set(year, month, day, 10, 0, 0);
    today.Refresh();
  }
  static std::string Path(DatabasePart part, const std::string& name = "KUNDEN") {
    return std::string(kDir) + name + "." + std::string(PartExtension(part));
  }
  void Open(const std::string& name = "KUNDEN") {
    // A database that cannot be opened ends the program, as it does at the start.
    fwtest::EndOnFailure(OpenDatabase(database, host(), files, today, divers::Text(name)), catcher);
  }
  // The fakes below as the host the database is opened on.
  platform::Host host() {
    platform::Host h;
    h.files = &fs;
    h.clock = &clock_;
    h.console = &console;
    h.locks = &locker;
    h.end = &catcher;
    return h;
  }
  CustomerFile& File(DatabasePart part) { return database.File(part); }
  RecordCollection& CustomerTable() { return database.customer_table; }
  RecordCollection& DunningList() { return database.dunning_list; }
  RecordCollection& ReminderList() { return database.reminder_list; }
  RecordCollection& NoticeList() { return database.notice_list; }

  fwtest::MemFileSystem fs;
  divers::ProgramFiles files{kDir, "fristwarte", kDir, kDir, kDir};
  fwtest::FakeHostClock clock_;
  divers::ProgramClock program_clock{clock_};
  dates::Today today{program_clock};
  fwtest::RecordingConsole console;
  fwtest::FakeDatabaseLocker locker;
  fwtest::ProgramEndCatcher catcher;
  FakeCheckSettings settings;
  Database database;
  AppointmentCheck check{database, settings, today, console};
};

}  // namespace customers

#endif  // FRISTWARTE_TESTING_TEST_DATABASE_H_
