// The state the program has for one run, in one visible place: the appointment check with its
// counters and flags, and the timing settings it works with. The start-up creates it and hands
// it to the application; a test builds a fresh one.
#ifndef FRISTWARTE_SHELL_PROGRAM_STATE_H_
#define FRISTWARTE_SHELL_PROGRAM_STATE_H_

#include "customers/appointment_check.h"
#include "platform/console.h"

namespace shell {

// The check's side of the timing settings block: its values, and after a check the date and
// stamp saved to the settings file.
class TimingBlockSettings : public customers::CheckSettings {
 public:
  customers::CheckTiming Timing() override;
  void RecordCheck(dates::DayNumber day, const customers::ChangeStamp& stamp) override;
};

struct ProgramState {
  // console: where the check writes while no application exists; not owned.
  explicit ProgramState(platform::Console& console) : check(timing, console) {}
  // A check on other timing settings than the block's (not owned).
  ProgramState(platform::Console& console, customers::CheckSettings& check_settings)
      : check(check_settings, console) {}
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  TimingBlockSettings timing;
  customers::AppointmentCheck check;
};

}  // namespace shell

#endif  // FRISTWARTE_SHELL_PROGRAM_STATE_H_
