// Wires the real platform into the program and runs it: the only place that builds the real
// host.
#include "platform/console.h"
#include "platform/end_signals.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/free_memory.h"
#include "platform/host.h"
#include "platform/host_clock.h"
#include "platform/host_env.h"
#include "platform/ncurses_terminal.h"
#include "platform/print_spooler.h"
#include "platform/process.h"
#include "platform/shell_process.h"
#include "platform/signal_hold.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal_probe.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  // Before anything can open a file: a closed standard descriptor would make it that file.
  platform::OpenMissingStandardDescriptors();
  platform::InstallEndSignals();
  // Watches every save's signal hold for the whole run, so that a save that cannot end gives
  // way to an ending signal.
  platform::SignalWatchdog watchdog;
  platform::ProgramEnd end;
  platform::RealFileSystem files;
  platform::RealHostClock clock;
  platform::RealConsole console;
  platform::NcursesTerminalSource terminal(&console, &end);
  platform::RealShellProcess shell;
  platform::RealDatabaseLocker locks;
  platform::RealMemoryInfo memory;
  platform::RealHostEnv env;
  platform::RealTerminalProbe probe;
  platform::RealPrintSpooler print(platform::PrintCommandSetting(env));
  const platform::Host host{&files,  &clock, &console, &terminal, &shell, &locks,
                            &memory, &env,   &probe,   &print,    &end};
  shell::RunProgram(host, argc, argv);
}
