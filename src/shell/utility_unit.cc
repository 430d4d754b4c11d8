#include "shell/utility_unit.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "divers/clock.h"
#include "divers/helpers_startup.h"
#include "divers/numbers.h"
#include "divers/params.h"
#include "divers/program_files.h"
#include "divers/text_helpers.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/free_memory.h"
#include "platform/process.h"
#include "shell/file_stops.h"

namespace shell {
namespace {

constexpr const char* kMachineNames[] = {"unbekannt", "PC", "XT", "AT"};
constexpr const char* kCpuNames[] = {"unbekannt", "V20",   "V30",   "8086",  "80186",
                                     "8088",      "80188", "80286", "80386", "80486"};
constexpr const char* kFpuNames[] = {"keiner", "unbekannt", "8087", "80287", "80387/80487"};

// The environment the coprocessor identification leaves: every exception masked, rounding to
// nearest.
void ReinitialiseFpu() {
  std::fesetenv(FE_DFL_ENV);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Reads a line and trims its blanks; false at the end of input.
bool ReadTrimmedLine(platform::Console& con, std::string* text) {
  if (!con.ReadLine(text)) return false;
  const size_t first = text->find_first_not_of(' ');
  const size_t last = text->find_last_not_of(' ');
  *text = first == std::string::npos ? std::string() : text->substr(first, last - first + 1);
  return true;
}

// A real number typed at the console (the extended range included); false when none was typed.
bool ReadReal(platform::Console& con, long double* value) {
  std::string text;
  if (!ReadTrimmedLine(con, &text) || text.empty()) return false;
  char* end = nullptr;
  const long double x = std::strtold(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  *value = x;
  return true;
}

char ReadUpperKey(platform::Console& con) {
  char key = 0;
  if (!con.ReadKey(&key)) return 0;
  return divers::UpCaseChar(key);
}

std::string HeapLine(std::string_view text, int64_t bytes) {
  return std::string(text) + std::to_string(bytes) + " Byte";
}

void UtilityExitHandler(platform::MemoryInfo& memory, platform::Console& con, bool info_mode,
                        UtilityState& state) {
  // The timer vector and divisor were never changed, and the system clock is the program clock:
  // only the heap report is left.
  divers::SyncDosTime();
  state.heap_at_end = memory.AvailableBytes();
  if (!info_mode) return;
  con.WriteLine(HeapLine("freier Heap bei Eintritt in Divers.UNI  ", state.heap_at_start));
  con.WriteLine(HeapLine("freier Heap bei Austritt aus Divers.UNI ", state.heap_at_end));
  con.WriteLine(HeapLine("Differenz ", state.heap_at_end - state.heap_at_start));
}

}  // namespace

uint8_t MachineTypeOf(int model_byte) {
  switch (model_byte) {
    case 0xFC:
      return 3;
    case 0xFE:
      return 2;
    case 0xFF:
      return 1;
    default:
      return 0;
  }
}

uint8_t CpuTypeOf(int cpu_class) {
  static constexpr uint8_t kTypes[] = {5, 3, 1, 2, 6, 4, 7, 8, 9};
  return cpu_class >= 0 && cpu_class <= 8 ? kTypes[cpu_class] : 0;
}

uint8_t FpuTypeOf(int fpu_class) {
  static constexpr uint8_t kTypes[] = {0, 2, 3, 4};
  return fpu_class >= 0 && fpu_class <= 3 ? kTypes[fpu_class] : 1;
}

SystemIdentity IdentifyHost() {
  SystemIdentity id;
  // No BIOS model byte can be read here.
  id.machine = MachineTypeOf(-1);
#if defined(__x86_64__)
  id.cpu = CpuTypeOf(8);
  id.fpu = FpuTypeOf(3);
#else
  id.cpu = CpuTypeOf(-1);
  id.fpu = FpuTypeOf(-1);
#endif
  return id;
}

std::string MachineName(const SystemIdentity& id) {
  return kMachineNames[id.machine <= 3 ? id.machine : 0];
}

std::string CpuName(const SystemIdentity& id) {
  if (id.cpu == 9 && id.fpu == 0) return "80486SX";
  return kCpuNames[id.cpu <= 9 ? id.cpu : 0];
}

std::string FpuName(const SystemIdentity& id) {
  if (id.fpu == 4) return id.cpu == 8 ? "80387" : "80487";
  return kFpuNames[id.fpu <= 4 ? id.fpu : 1];
}

std::string SystemLine(const SystemIdentity& id) {
  return "System " + MachineName(id) + " " + CpuName(id) + "/" + FpuName(id);
}

void ApplyControlWord(uint16_t control_word) {
  struct {
    int bit;
    int except;
  } const kMasks[] = {{0x01, FE_INVALID},
                      {0x04, FE_DIVBYZERO},
                      {0x08, FE_OVERFLOW},
                      {0x10, FE_UNDERFLOW},
                      {0x20, FE_INEXACT}};
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const auto& m : kMasks) {
    if (control_word & m.bit) {
      fedisableexcept(m.except);
    } else {
      feenableexcept(m.except);
    }
  }
  static constexpr int kRounding[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  std::fesetround(kRounding[(control_word >> 10) & 3]);
}

void RunCoprocessorDialogue(platform::Console& con, UtilityState& state) {
  const std::string hardware =
      MachineName(state.identity) + " " + CpuName(state.identity) + "/" + FpuName(state.identity);
  con.WriteLine("Coprozessor-Patch in Divers.UNI   vom 17.1.95");
  con.WriteLine("erkannte Hardware: " + hardware);
  con.WriteLine(state.clock_battery_ok ? "CMOS-Betriebsspannung ist ok"
                                       : "CMOS-Betriebsspannung zu niedrig !");
  con.WriteLine(
      platform::Cp(state.clock_date_valid ? "CMOS-Datum ist gültig" : "CMOS-Datum ungültig !"));
  con.WriteLine(
      platform::Cp(state.clock_time_valid ? "CMOS-Zeit ist gültig" : "CMOS-Zeit ungültig !"));
  // A terminal is never the monochrome adapter's text mode 7.
  con.WriteLine("CGA oder VGA-Textmodus");
  con.WriteLine("\r\nerwarte 80bit-FPU mit affinem Modell !");
  for (;;) {
    con.WriteLine("1)rechne affin mit INF und NAN (normal ab 80387)");
    con.WriteLine(platform::Cp("2)\"kein_387_Fehler\" ausführen (Ausnahmezustände maskieren)"));
    con.WriteLine(platform::Cp("3) FNINIT ausführen    4) FLDCW[Control_Word] ausführen"));
    con.WriteLine("5) INF und NAN numerisch kodieren    6) weiter im Programm");
    const char key = ReadUpperKey(con);
    switch (key) {
      case '1':
        state.infinity = state.infinity * state.infinity;
        state.not_a_number = std::sqrt(state.not_a_number);
        break;
      case '2':
        // "kein_387_Fehler": reinitialise and load 137Fh (everything masked, to nearest).
        ReinitialiseFpu();
        ApplyControlWord(0x137F);
        break;
      case '3':
        ReinitialiseFpu();
        break;
      case '4': {
        con.Write("Control_Word (4991) :");
        std::string text;
        int32_t value = 0;
        if (ReadTrimmedLine(con, &text) && divers::ReadWholeNumber(text, &value)) {
          state.control_word = static_cast<uint16_t>(value);
          ApplyControlWord(state.control_word);
        }
        break;
      }
      case '5': {
        con.WriteLine(platform::Cp("numerische Codierung von Ausnahmezuständen:"));
        con.WriteLine("1. Schritt: Zahlen eingeben   2.Schritt:evtl. Sqr/Sqrt");
        con.WriteLine(platform::Cp("Zahl für +INF (max. ext 1.1*10^4932) :"));
        long double x = state.infinity;
        ReadReal(con, &x);
        con.WriteLine("Operation: 0=keine  1=Sqr");
        state.infinity = ReadUpperKey(con) == '0' ? x : x * x;
        con.WriteLine(platform::Cp("Zahl für NAN (ruhige NAN) :"));
        long double y = state.not_a_number;
        ReadReal(con, &y);
        con.WriteLine("Operation: 0=keine  1=Sqrt");
        state.not_a_number = ReadUpperKey(con) == '0' ? y : std::sqrt(y);
        break;
      }
      default:
        break;
    }
    con.WriteLine("");
    con.WriteLine("");
    // The end of input counts as "6", so that a run without a console goes on.
    if (key == '6' || key == 0) return;
  }
}

void StartUtilityUnit(const platform::Host& host, int argc, const char* const* argv,
                      const divers::ProgramClock& clock, divers::CommandLine* command_line,
                      divers::ProgramFiles* files, UtilityState& state) {
  platform::Console& con = *host.console;
  state.heap_at_start = host.memory->AvailableBytes();
  EndIfFailed(divers::StartHelpers(*host.files, *host.env, argc, argv, command_line, files), con,
              *host.end);
  const bool info_mode = command_line->info_mode();
  if (info_mode) {
    con.WriteLine(
        divers::UnitBannerLine("Divers", "Ver. 2.11", "  Texte, Parameter, Uhr, System").view());
    con.WriteLine("Parameter /PATCH bei RTE105 (Coprozessorfehler)");
    con.WriteLine("Parameter /no87 erzwingt INF=1E1000, NAN=-123456789.0");
    con.WriteLine(divers::HostToText(files->ProgramPath()).str() + " aktiv");
    con.WriteLine("TempDir=" + divers::HostToText(files->temp_dir).str());
  }
  state.identity = IdentifyHost();
  // The identification leaves the coprocessor reinitialised with every exception masked.
  if (state.identity.fpu != 0) ReinitialiseFpu();
  if (info_mode) con.WriteLine(SystemLine(state.identity));

  // The battery-backed clock is the host's: its battery never shows here. A clock that cannot
  // be read is reported every start.
  state.clock_battery_ok = true;
  uint8_t a, b, c, d;
  state.clock_time_valid = clock.ReadClockTime(&a, &b, &c);
  state.clock_date_valid = clock.ReadClockDate(&a, &b, &c, &d);
  if (!state.clock_battery_ok) con.WriteLine("CMOS-Betriebsspannung zu niedrig !");
  if (!state.clock_date_valid) con.WriteLine(platform::Cp("CMOS-Datum ungültig !"));
  if (!state.clock_time_valid) con.WriteLine(platform::Cp("CMOS-Zeit ungültig !"));
  // The system clock and the real-time clock are the one program clock here: aligning them has
  // nothing to do, and setting the date from the same clock could only go wrong (a reading just
  // before midnight, set just after it, would move the clock back a day).
  divers::SyncDosTime();
  platform::MemoryInfo* memory = host.memory;
  host.end->PushExitHandler(
      [memory, &con, info_mode, &state] { UtilityExitHandler(*memory, con, info_mode, state); });

  state.patch_mode = command_line->ParamValue("PATCH");
  state.no87 = command_line->ParamValue("no87");
  if (state.patch_mode) {
    RunCoprocessorDialogue(con, state);
  } else if (state.identity.fpu != 0 && !state.no87) {
    state.infinity = state.infinity * state.infinity;
    state.not_a_number = std::sqrt(state.not_a_number);
  } else {
    state.infinity = 1E1000L;
    state.not_a_number = -123456789.0L;
  }
}

}  // namespace shell
