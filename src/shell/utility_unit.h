// The start-up of the utility unit on this host: it takes over the command line and the
// program's file names (the helpers' start-up), tells in information mode which program runs
// where and on what machine, warns about an unreadable clock, installs its exit handler and sets
// up the two special floating-point values, with the coprocessor dialogue on "/PATCH". The
// timer, cursor and video steps of a PC have nothing to do in a terminal.
#ifndef FRISTWARTE_SHELL_UTILITY_UNIT_H_
#define FRISTWARTE_SHELL_UTILITY_UNIT_H_

#include <cstdint>
#include <string>

#include "divers/clock.h"
#include "platform/host.h"

namespace shell {

// Indexes into the name tables.
struct SystemIdentity {
  uint8_t machine = 0;  // 0 "unbekannt", 1 "PC", 2 "XT", 3 "AT"
  uint8_t cpu = 0;      // 0 "unbekannt" .. 9 "80486"
  uint8_t fpu = 0;      // 0 "keiner", 1 "unbekannt", 2 "8087", 3 "80287", 4 "80387/80487"
};

// The machine type of a BIOS model byte; -1 (no model byte on this host) and every other value
// give 0.
uint8_t MachineTypeOf(int model_byte);
// The processor index of a processor class (0 8088 .. 8 80486; any other value 0).
uint8_t CpuTypeOf(int cpu_class);
// The coprocessor index of a coprocessor class (0 none .. 3 80387 or later; any other 1).
uint8_t FpuTypeOf(int fpu_class);
// The classes this host gives: an x86-64 processor passes every test of the 80486 class and has
// a coprocessor with affine infinity; another processor is unknown, and so is its coprocessor.
SystemIdentity IdentifyHost();

// The names shown, with the corrections: an 80486 without coprocessor is "80486SX"; the
// coprocessor "80387/80487" is "80387" beside an 80386 and "80487" otherwise.
std::string MachineName(const SystemIdentity& id);
std::string CpuName(const SystemIdentity& id);
std::string FpuName(const SystemIdentity& id);
// "System " machine " " processor "/" coprocessor.
std::string SystemLine(const SystemIdentity& id);

// The unit's state after its start-up.
struct UtilityState {
  bool patch_mode = false;
  bool no87 = false;
  // Free memory in bytes as the system reports it; 64-bit, since a host has more than 2 GB.
  int64_t heap_at_start = 0;
  int64_t heap_at_end = 0;
  SystemIdentity identity;
  bool clock_battery_ok = true;
  bool clock_time_valid = true;
  bool clock_date_valid = true;
  uint16_t control_word = 0;
  long double infinity = 1E4000L;
  long double not_a_number = -1.0L;
};

// The unit's start-up (it runs the helpers' start-up, so it comes first of all), into state.
// Installs the exit handler, which runs after every handler installed later and reports into
// state; state must live until the program ends. The clock is checked with clock. The host gives
// the console, the process environment and the free-memory figures.
void StartUtilityUnit(const platform::Host& host, int argc, const char* const* argv,
                      const divers::ProgramClock& clock, UtilityState& state);

// The coprocessor dialogue on the console: a menu of floating-point operations on the C++
// floating-point environment, read key by key until "6" or the end of input.
void RunCoprocessorDialogue(platform::Console& console, UtilityState& state);

// Brings a coprocessor control word into effect as far as the C++ environment has it: the
// exception masks (bits 0 invalid, 2 division by zero, 3 overflow, 4 underflow, 5 inexact) and
// the rounding (bits 10-11). The precision bits have no counterpart.
void ApplyControlWord(uint16_t control_word);

}  // namespace shell

#endif  // FRISTWARTE_SHELL_UTILITY_UNIT_H_
