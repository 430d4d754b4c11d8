// The two menu commands that change what the check counts from: "~T~iming" edits the timing
// settings, "~D~atum/Zeit" moves the program clock. Both end with the check run again.
#ifndef FRISTWARTE_SHELL_TIMING_COMMANDS_H_
#define FRISTWARTE_SHELL_TIMING_COMMANDS_H_

#include "dialogs/timing_dialog.h"
#include "shell/program_state.h"
#include "shell/settings_blocks.h"
#include "tui/dialog_host.h"

namespace shell {

// The timing dialog's values of the settings block, and back into it. LastCheck and the stamp
// of the last check are no values of the dialog and stay as they are.
dialogs::TimingValues TimingValuesOf(const TimingSettings& settings);
void StoreTimingValues(const dialogs::TimingValues& values, TimingSettings* settings);

// "Timing ändern" on the program's timing settings; on OK the new standard deadline takes
// effect at once and the check report follows, whose check saves the block alone with the lists.
void EditTimingSettings(tui::DialogHost& host, ProgramState& state);

// "Zeit/Datum ändern" on the program clock (the host's clock stays as it is); unless cancelled,
// the check report follows.
void EditProgramClock(tui::DialogHost& host, ProgramState& state);

}  // namespace shell

#endif  // FRISTWARTE_SHELL_TIMING_COMMANDS_H_
