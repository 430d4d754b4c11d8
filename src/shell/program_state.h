// The state the program has for one run, in one visible place: the command line and the
// program's file names, the utility unit's figures, the heap reserve, the settings file and its
// blocks, the program clock and today's date, the open database with its four collections, the
// appointment check with its counters and flags, and the timing settings it works with. The start-up creates it and hands it to the application; a test
// builds a fresh one.
#ifndef FRISTWARTE_SHELL_PROGRAM_STATE_H_
#define FRISTWARTE_SHELL_PROGRAM_STATE_H_

#include "customers/appointment_check.h"
#include "customers/customer_files.h"
#include "dates/today.h"
#include "divers/clock.h"
#include "divers/params.h"
#include "divers/program_files.h"
#include "persistence/heap_reserve.h"
#include "persistence/settings_file.h"
#include "platform/host.h"
#include "shell/settings_blocks.h"
#include "shell/utility_unit.h"

namespace shell {

// The check's side of the timing settings block: its values, and after a check the date and
// stamp saved to the settings file.
class TimingBlockSettings : public customers::CheckSettings {
 public:
  // The block, the file it is saved to, and where a failed save is told and the end it takes;
  // none is owned.
  TimingBlockSettings(TimingSettings& block, persistence::SettingsFile& file,
                      platform::Console& console, platform::ProgramEnd& end)
      : block_(&block), file_(&file), console_(&console), end_(&end) {}
  customers::CheckTiming Timing() override;
  void RecordCheck(dates::DayNumber day, const customers::ChangeStamp& stamp) override;

 private:
  TimingSettings* block_;
  persistence::SettingsFile* file_;
  platform::Console* console_;
  platform::ProgramEnd* end_;
};

struct ProgramState {
  // The host's console takes the check's messages while no application exists, and the heap
  // reserve's; its memory figures are the heap reserve's, its clock the program clock's.
  // Nothing of the host is owned.
  explicit ProgramState(const platform::Host& host) : ProgramState(host, timing) {}
  // A check on other timing settings than the block's (not owned).
  ProgramState(const platform::Host& host, customers::CheckSettings& check_settings)
      : console(host.console),
        end(host.end),
        heap(*host.memory, *host.console),
        clock(*host.clock),
        today(clock),
        timing(settings.timing, settings_file, *host.console, *host.end),
        check(database, check_settings, today, *host.console) {}
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // Where the stop of a failed file operation is told, and the end of the program it takes
  // (the host's; see file_stops.h).
  platform::Console* console;
  platform::ProgramEnd* end;
  // The command line and the program's file names, as the helpers' start-up found them.
  divers::CommandLine command_line;
  divers::ProgramFiles files;
  UtilityState utility;
  persistence::HeapReserve heap;
  // The settings file and the six blocks registered with it.
  persistence::SettingsFile settings_file;
  // Whether the settings file was there when the start-up came to it (the start-up creates it
  // when it is missing).
  bool settings_file_found = true;
  SettingsBlocks settings;
  divers::ProgramClock clock;
  dates::Today today;
  customers::Database database;
  TimingBlockSettings timing;
  customers::AppointmentCheck check;
};

}  // namespace shell

#endif  // FRISTWARTE_SHELL_PROGRAM_STATE_H_
