/*
 * Checks how hardware classes turn into the displayed system line, and what the unit's start-up
 * prints and leaves in its state. The name cases call the lookup functions directly. The other
 * tests share a fixture that runs the start-up on a fake host: a test first scripts the clock,
 * keys and input lines, then calls Start, then reads the state, the recorded console and the
 * floating-point environment.
 */
#include "shell/utility_unit.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "divers/clock.h"
#include "divers/params.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "shell/startup.h"
#include "testing/app_test_support.h"
#include "testing/fake_host.h"
#include "testing/program_end.h"

namespace shell {
namespace {

// Classes are not name indexes: processor class 2 maps to index 1, "V20". In the last row class 42
// is out of range and gives "unbekannt", and coprocessor index 4 then reads "80487", since "80387"
// needs an 80386 beside it.
TEST(SystemIdentity, NamesFollowTheTablesAndTheirCorrections) {
  struct {
    int model;
    int cpu_class;
    int fpu_class;
    const char* want;
  } const kCases[] = {
      {0xFC, 7, 3, "System AT 80386/80387"},        {0xFC, 8, 0, "System AT 80486SX/keiner"},
      {0xFC, 8, 3, "System AT 80486/80487"},        {0xFE, 0, 0, "System XT 8088/keiner"},
      {0xFF, 1, 1, "System PC 8086/8087"},          {0x12, 2, 2, "System unbekannt V20/80287"},
      {-1, 3, 9, "System unbekannt V30/unbekannt"}, {0xFC, 4, 0, "System AT 80188/keiner"},
      {0xFC, 5, 0, "System AT 80186/keiner"},       {0xFC, 6, 2, "System AT 80286/80287"},
      {0xFC, 42, 3, "System AT unbekannt/80487"},
  };
  for (const auto& c : kCases) {
    const SystemIdentity id{MachineTypeOf(c.model), CpuTypeOf(c.cpu_class), FpuTypeOf(c.fpu_class)};
    EXPECT_EQ(SystemLine(id), c.want);
  }
#if defined(__x86_64__)
  EXPECT_EQ(SystemLine(IdentifyHost()), "System unbekannt 80486/80487");
#else
  EXPECT_EQ(SystemLine(IdentifyHost()), "System unbekannt unbekannt/unbekannt");
#endif
}

class UtilityStart : public testing::Test {
 protected:
  UtilityStart() {
    env_.SetCurrentDir("/fw/");
    env_.AddExecutable("/fw/fristwarte");
  }
  // The dialogue changes the rounding and exception masks of the running thread, which would
  // otherwise carry over into later tests.
  ~UtilityStart() override { std::fesetenv(FE_DFL_ENV); }
  // The state is reset because the start-up squares the infinity already stored there. The exit
  // handler keeps a reference to state_, so it is a member and not a local.
  void Start(std::vector<const char*> args) {
    args.insert(args.begin(), "/fw/fristwarte");
    state_ = UtilityState();
    StartUtilityUnit(host_.host(), static_cast<int>(args.size()), args.data(), program_clock_,
                     &command_line_, &files_, state_);
  }

  // The 5000 is the free memory reported at start. host_ stands first because the references
  // below, and program_clock_ through clock_, are bound to its parts.
  fwtest::FakeHost host_{false, 5000};
  fwtest::FakeHostEnv& env_ = host_.env;
  fwtest::FakeHostClock& clock_ = host_.clock;
  fwtest::RecordingConsole& console_ = host_.console;
  fwtest::FakeMemoryInfo& memory_ = host_.memory;
  fwtest::ProgramEndCatcher& end_ = host_.end;
  divers::ProgramClock program_clock_{clock_};
  divers::CommandLine command_line_;
  divers::ProgramFiles files_;
  UtilityState state_;
};

// Without the switch the values are calculated: 1E4000 squared overflows to infinity, and the root
// of -1 is a NaN.
TEST_F(UtilityStart, SpecialValuesWithAndWithoutNo87) {
  Start({});
  EXPECT_TRUE(std::isinf(state_.infinity));
  EXPECT_TRUE(std::isnan(state_.not_a_number));
  EXPECT_TRUE(console_.text().empty());
  Start({"/no87"});
  EXPECT_EQ(state_.infinity, 1E1000L);
  EXPECT_EQ(state_.not_a_number, -123456789.0L);
}

TEST_F(UtilityStart, UnreadableClockIsReportedOnEveryStart) {
  clock_.SetBroken(true);
  Start({});
  EXPECT_EQ(console_.Lines(), (std::vector<std::string>{platform::Cp("CMOS-Datum ungültig !"),
                                                        platform::Cp("CMOS-Zeit ungültig !")}));
}

TEST_F(UtilityStart, InformationLinesAndTheHeapReportAtTheEnd) {
  Start({"/?"});
  // Changed between start and end, so the exit handler reports 4200 - 5000 = -800.
  memory_.Set(4200);
  const std::optional<int> code = end_.Run([&] { end_.End(0); });
  EXPECT_EQ(code, 0);
  const std::vector<std::string> lines = console_.Lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].substr(0, 41), "Unit Divers                     Ver. 2.11");
  EXPECT_EQ(lines[1], "Parameter /PATCH bei RTE105 (Coprozessorfehler)");
  EXPECT_EQ(lines[2], "Parameter /no87 erzwingt INF=1E1000, NAN=-123456789.0");
  EXPECT_EQ(lines[3], "/fw/fristwarte aktiv");
  EXPECT_EQ(lines[4], "TempDir=/fw/");
  EXPECT_EQ(lines[5].substr(0, 7), "System ");
  EXPECT_EQ(lines[6], "freier Heap bei Eintritt in Divers.UNI  5000 Byte");
  EXPECT_EQ(lines[7], "freier Heap bei Austritt aus Divers.UNI 4200 Byte");
  EXPECT_EQ(lines[8], "Differenz -800 Byte");
}

TEST_F(UtilityStart, CoprocessorDialogueActsOnTheFloatingPointEnvironment) {
  // 4 with rounding down (bits 10-11 = 01) and every exception masked, then 5 with typed
  // values, then 3 (reinitialise), then 6.
  console_.AddKeys("45a03x6");
  // The low bits 7Fh mask all five exceptions, so the overflow of 1.5e4000 squared yields a value
  // and does not trap.
  console_.AddInputLine("5503");  // 157Fh
  console_.AddInputLine("1.5e4000");
  console_.AddInputLine("9");
  Start({"/PATCH"});
  const UtilityState& state = state_;
  EXPECT_EQ(state.control_word, 0x157F);
  // Another key than 0 squares; rounding downward (from the control word) turns the overflow
  // into the largest finite value instead of infinity.
  EXPECT_EQ(state.infinity, std::numeric_limits<long double>::max());
  // The key 0 keeps the typed 9; another key would have stored its root, 3.
  EXPECT_EQ(state.not_a_number, 9.0L);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);  // 3 reinitialised after 4 set downward
  const std::vector<std::string> lines = console_.Lines();
  EXPECT_EQ(lines[0], "Coprozessor-Patch in Divers.UNI   vom 17.1.95");
  EXPECT_EQ(lines[1].substr(0, 19), "erkannte Hardware: ");
  EXPECT_EQ(lines[2], "CMOS-Betriebsspannung ist ok");
  EXPECT_EQ(lines[3], platform::Cp("CMOS-Datum ist gültig"));
  EXPECT_EQ(lines[7], "erwarte 80bit-FPU mit affinem Modell !");
  EXPECT_NE(console_.text().find("Control_Word (4991) :"), std::string::npos);
  EXPECT_NE(console_.text().find(platform::Cp("Zahl für NAN (ruhige NAN) :")), std::string::npos);
}

TEST_F(UtilityStart, ControlWordRoundingAndTheEndOfInput) {
  console_.AddKeys("4");
  // 3967 >> 10 is 3, the last entry of the rounding table.
  console_.AddInputLine("3967");  // F7Fh: rounding toward zero
  Start({"/patch"});              // the keys run out after 4: the dialogue ends
  EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
}

}  // namespace
}  // namespace shell
