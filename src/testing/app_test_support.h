// What the application's tests share: a fresh program state on a host of fakes with a fixed
// clock and a fixed amount of free memory, and due lists of a given size.
#ifndef FRISTWARTE_TESTING_APP_TEST_SUPPORT_H_
#define FRISTWARTE_TESTING_APP_TEST_SUPPORT_H_

#include <string>

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "divers/params.h"
#include "divers/program_files.h"
#include "shell/desktop_settings.h"
#include "shell/program_state.h"
#include "shell/settings_blocks.h"
#include "testing/fake_host.h"
#include "tui/command_set.h"
#include "tui/program.h"

namespace shell {

class AppState {
 public:
  AppState() : AppState(nullptr) {}
  // A check on the test's own timing settings.
  explicit AppState(customers::CheckSettings& settings) : AppState(&settings) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Fills the three due lists with that many customers each and recounts.
  void SetCounts(int dunning, int reminders, int notices) {
    Fill(program.database.dunning_list, dunning);
    Fill(program.database.reminder_list, reminders);
    Fill(program.database.notice_list, notices);
    program.check.Recount();
  }

  platform::Host host() { return fake_.host(); }

  fwtest::FakeHost fake_{false, 1000000};
  fwtest::FakeHostClock& clock_ = fake_.clock;  // Saturday 5.3.1994, 10:00:00
  fwtest::FakeMemoryInfo& memory_ = fake_.memory;
  fwtest::RecordingConsole& console_ = fake_.console;
  ProgramState program;

 private:
  explicit AppState(customers::CheckSettings* settings)
      : program(settings ? ProgramState(fake_.host(), *settings) : ProgramState(fake_.host())) {
    program.today.Refresh();
  }

  static void Fill(customers::RecordCollection& list, int n) {
    list.FreeAll();
    for (int i = 0; i < n; ++i) {
      customers::CustomerRecord r;
      r.SetName(customers::Name("Kunde " + std::to_string(i)));
      r.SetNextAppointment(728000 + i);
      list.InsertCopy(r);
    }
  }
};

}  // namespace shell

#endif  // FRISTWARTE_TESTING_APP_TEST_SUPPORT_H_
