// For the tests of the due-list windows: an application on the stand-in terminal, a due list
// of the test's own, and a check that records what the window hands it. The check takes an
// edited customer out of the list (or, when told, files it back) and adjusts the window as the
// real check does, so that a window sees its list shrink and close.
#ifndef FRISTWARTE_TESTING_DUE_LIST_FIXTURE_H_
#define FRISTWARTE_TESTING_DUE_LIST_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "customers/customer_record.h"
#include "customers/record_collection.h"
#include "dates/calendar.h"
#include "dialogs/due_list.h"
#include "platform/cp437.h"
#include "testing/fake_print_spooler.h"
#include "testing/fake_terminal.h"
#include "testing/fixed_today.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace dialogs {

inline const dates::DayNumber kDueToday = dates::EncodeDate(7, 3, 1994);  // a Monday

inline customers::CustomerRecord DueCustomer(std::string_view name, dates::DayNumber next,
                                             customers::AppointmentState state) {
  customers::CustomerRecord r;
  r.SetName(customers::Name(platform::Cp(name)));
  r.SetNextAppointment(next);
  r.SetState(state);
  return r;
}

class RecordingCheck : public DueListCheck {
 public:
  struct Edit {
    customers::CustomerRecord old_record;
    customers::CustomerRecord new_record;
  };

  void Reclassify(const customers::CustomerRecord& old_record,
                  const customers::CustomerRecord& new_record, customers::ListView* view,
                  int32_t* focus) override {
    calls.push_back("reclassify");
    edits.push_back({old_record, new_record});
    customers::RecordCollection& list = *lists.at(0);
    list.DeleteAt(list.FindByName(old_record.GetName().view()));
    if (files_back) list.InsertCopy(new_record);
    const int32_t size = view->List().ItemCount();
    view->SetRange(size);
    if (*focus > size - 1) *focus = size - 1;
    view->FocusItem(*focus);
  }
  void Recount() override { calls.push_back("recount"); }
  void SaveList(customers::RecordCollection& list) override {
    calls.push_back(&list == lists.at(0) ? "save" : "save another list");
  }

  std::vector<customers::RecordCollection*> lists;
  bool files_back = false;
  std::vector<std::string> calls;
  std::vector<Edit> edits;
};

class DueListFixture : public ::testing::Test {
 protected:
  DueListFixture() : app_(&term_) { app_.Initialize(); }
  ~DueListFixture() override { EXPECT_TRUE(term_.ScriptDone()) << term_.Unplayed(); }

  // The list of the window's kind: by appointment for dunning notices and reminders, by name
  // for notices.
  customers::RecordCollection& ListOf(char kind) {
    list_ = std::make_unique<customers::RecordCollection>(
        kind == static_cast<char>(customers::kNotice) ? customers::KeyKind::kName
                                   : customers::KeyKind::kNextAppointment,
        customers::CollectionRole::kDueList);
    check_.lists = {list_.get()};
    return *list_;
  }
  uint16_t Open(char kind) {
    return OpenDueList(app_, kind, *list_, deadlines_, dates_, &search_, &spooler_, check_);
  }
  bool OnScreen(std::string_view utf8) const {
    for (const std::string& line : term_.Lines()) {
      if (line.find(utf8) != std::string::npos) return true;
    }
    return false;
  }
  // Columns x to x + width of row y of the 78x22 window, which stands at columns 1..78, rows
  // 1..22.
  std::string Row(int x, int y, int width) const { return term_.Text(1 + x, 1 + y, width); }

  fwtest::FakeTerminal term_;
  tui::Program app_;
  fwtest::FixedToday today_{1994, 3, 7};
  // A standard deadline other than the date unit's own, so that the one handed in shows.
  EntryDates dates_{kDueToday, 10, &today_.today};
  std::unique_ptr<customers::RecordCollection> list_;
  DueDeadlines deadlines_{3, 60, "Sa,12.3.1994"};
  SearchSettings search_;
  fwtest::FakePrintSpooler spooler_;
  RecordingCheck check_;
};

}  // namespace dialogs

#endif  // FRISTWARTE_TESTING_DUE_LIST_FIXTURE_H_
