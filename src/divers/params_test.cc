/*
 * Pins down how CommandLine finds a parameter by name and cuts out its value, in capitals and as
 * typed, and when information mode is on. Most tests walk a table, building a fresh CommandLine
 * per row, so no row depends on another. Umlauts go through platform::Cp because parameters are
 * held as CP437.
 */
#include "divers/params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace divers {
namespace {

// Blanks vanish before the search, so "/F = kun den" is searched as "/F=KUNDEN". In {"/FAST",
// "/F=zweit"} the first parameter already contains "/F"; an "A" follows instead of ":" or "=", so
// the value is empty and the second is not looked at.
TEST(ParamValue, FindsTheNameInItsThreeFormsAndCutsTheValue) {
  struct {
    std::vector<std::string> parameters;
    const char* name;
    bool found;
    std::string value;
  } kCases[] = {
      {{"/F=KUNDEN"}, "F", true, "KUNDEN"},
      {{"-f:kunden"}, "F", true, "KUNDEN"},
      {{"f=kunden"}, "F", true, "KUNDEN"},
      {{"/x/F=KUNDEN"}, "F", true, "KUNDEN"},
      {{"/F = kun den"}, "f", true, "KUNDEN"},
      {{"/F=A-B"}, "F", true, "A"},
      {{"/F=A/B"}, "F", true, "A"},
      {{"/F="}, "F", true, ""},
      {{"/F"}, "F", true, ""},
      {{"/CHECK"}, "CHECK", true, ""},
      {{"/check"}, "Check", true, ""},
      {{"/CHECK"}, "F", false, ""},
      {{"/FAST"}, "F", true, ""},
      {{"/CHECK", "/F=Test"}, "F", true, "TEST"},
      {{"/F=erst", "/F=zweit"}, "F", true, "ERST"},
      {{"/FAST", "/F=zweit"}, "F", true, ""},
      {{"/?"}, "?", true, ""},
      {{"-?"}, "?", true, ""},
      {{"?"}, "?", true, ""},
      {{"/no87"}, "no87", true, ""},
      {{"/NO87"}, "no87", true, ""},
      {{std::string("/F=m").append(platform::Cp("ü")) + "ller"},
       "F",
       true,
       std::string("M").append(platform::Cp("Ü")) + "LLER"},
      {{}, "F", false, ""},
      {{""}, "F", false, ""},
      {{"   "}, "CHECK", false, ""},
      // The bare name matches anywhere, so "F" is found inside "/CHECK=OFF" at its first "F".
      {{"/CHECK=OFF"}, "F", true, ""},
      // "/F" inside the text wins over an earlier bare "F".
      {{"F/F:X"}, "F", true, "X"},
  };
  for (const auto& c : kCases) {
    const CommandLine line(c.parameters);
    // The old content shows that ParamValue empties the value even when nothing matches.
    Text value("stale");
    EXPECT_EQ(line.ParamValue(c.name, &value), c.found) << c.name;
    EXPECT_EQ(value.view(), c.value) << c.name;
  }
}

// The match is made on the blank-free form, then mapped back to the typed text. For "/F = kun den
// " the value starts at compared position 3, typed position 5, and runs to the end at 13; trimming
// "kun den " leaves "kun den".
TEST(ParamValue, AValueAsTypedKeepsItsLettersAndInnerBlanks) {
  struct {
    std::vector<std::string> parameters;
    std::string value;
  } kCases[] = {
      {{"/F=kunden"}, "kunden"},
      {{"-f:Kunden"}, "Kunden"},
      {{"/F = kun den "}, "kun den"},
      {{"/ f = Alt"}, "Alt"},
      {{"/F=a-b"}, "a"},
      {{"/F=a /b"}, "a"},
      {{"/F="}, ""},
      {{"/F=  "}, ""},
      {{"/F"}, ""},
      {{"/check", "/F=Test"}, "Test"},
      {{std::string("/F=m").append(platform::Cp("ü")) + "ller"},
       std::string("m").append(platform::Cp("ü")) + "ller"},
  };
  for (const auto& c : kCases) {
    const CommandLine line(c.parameters);
    Text value("stale");
    // back() needs at least one parameter in each row of this table.
    EXPECT_TRUE(line.ParamValue("F", &value, ValueForm::kAsTyped)) << c.parameters.back();
    EXPECT_EQ(value.view(), c.value) << c.parameters.back();
  }
}

// The limit comes from Text, which holds 255 bytes; ParamValue itself sets none.
TEST(ParamValue, AValueIsCutAtTheTextCapacity) {
  const CommandLine line({"/F=" + std::string(300, 'a')});
  Text value;
  EXPECT_TRUE(line.ParamValue("F", &value));
  EXPECT_EQ(value.view(), std::string(255, 'A'));
}

// The constructor looks up "?" like any other name, and its bare form matches anywhere, hence also
// inside "/F=A?".
TEST(CommandLine, TheQuestionMarkSwitchesInformationModeOn) {
  struct {
    std::vector<std::string> parameters;
    bool info_mode;
  } kCases[] = {
      {{}, false}, {{"/CHECK"}, false}, {{"/?"}, true}, {{"/CHECK", "-?"}, true}, {{"/F=A?"}, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CommandLine(c.parameters).info_mode(), c.info_mode) << c.parameters.size();
  }
  // The default constructor does no lookup and leaves the switch at its initial false.
  EXPECT_FALSE(CommandLine().info_mode());
}

}  // namespace
}  // namespace divers
