#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, EveryByteSurvivesTheRoundTripThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = Cp437ToUtf8(one, ControlBytes::kAsSymbols);
    EXPECT_EQ(Utf8ToCp437(utf8), one) << "byte " << b;
  }
}

TEST(Cp437, ConvertsTheProgramsTexts) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\xE1e" would
  // be one escape, not 0xE1 and an e.
  struct {
    const char* utf8;
    const char* cp437;
  } kCases[] = {
      {"Größe", "Gr\x94\xE1" "e"},
      {"Bestätigung", "Best\x84tigung"},
      {"Übermäßig", "\x9A" "berm\x84\xE1ig"},
      {"≡", "\xF0"},
      {"┌─┤", "\xDA\xC4\xB4"},
      {"░", "\xB0"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Cp(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(Cp437ToUtf8(c.cp437, ControlBytes::kKeep), c.utf8);
  }
}

TEST(Cp437, ControlBytesStayOrBecomeSymbols) {
  EXPECT_EQ(Cp437ToUtf8("\x07" "A\r\n", ControlBytes::kKeep), "\x07" "A\r\n");
  EXPECT_EQ(Cp437ToUtf8("\x07\x7F", ControlBytes::kAsSymbols), "•⌂");
  EXPECT_EQ(Cp437ToUtf8("\x01\x1F", ControlBytes::kAsSymbols), "☺▼");
}

TEST(Cp437, OnTheWayOutOnlyTheProgramsOwnControlCharactersStay) {
  // ESC ] 0 ; ... BEL and ESC [ 6 n, as a name may hold them, NUL, TAB and DEL.
  static constexpr char kStored[] = "\x1B]0;PWNED\x07|\x1B[6n|\0|\t|\x7F|\r\n";
  const std::string_view stored(kStored, sizeof kStored - 1);
  const struct {
    ControlBytes mode;
    std::string want;
  } kCases[] = {
      {ControlBytes::kAsSymbols, "←]0;PWNED•|←[6n|" + std::string(1, '\0') + "|○|⌂|♪◙"},
      {ControlBytes::kLineBreaks, "←]0;PWNED•|←[6n| |○|⌂|\r\n"},
      {ControlBytes::kBellAndLineBreaks, "←]0;PWNED\x07|←[6n| |○|⌂|\r\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Cp437ToUtf8(stored, c.mode), c.want)
        << static_cast<int>(c.mode);
  }
}

TEST(Cp437, RefusesCharactersTheCodePageLacksAndBrokenUtf8) {
  // After two valid characters come a lone lead byte, a wrong continuation, a cut sequence, an
  // overlong slash, the surrogate U+D800, U+110000 beyond Unicode's end, and a byte UTF-8 never
  // uses.
  const char* kRefused[] = {"€", "ł", "\xC3", "\xC3\x28", "\xE2\x94", "\xC0\xAF", "\xED\xA0\x80",
                            "\xF4\x90\x80\x80", "\xFF"};
  for (const char* s : kRefused) EXPECT_FALSE(Utf8ToCp437(s).has_value()) << s;
  EXPECT_EQ(Utf8ToCp437("ok"), "ok");
  EXPECT_EQ(CodePointToCp437(0x03B2), 0xE1);  // beta typed for sharp s
}

// Texts pasted from other programs carry typographic characters the code page lacks; the entry
// mapping gives their plain forms and leaves everything else, so the reading after it still
// refuses what has no place in the code page.
TEST(Cp437, EntryMappingGivesPlainFormsOfTypographicCharacters) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"3,50 \u20AC", "3,50 EUR"},
      {"\u201EJa\u201C \u201Dnein\u201D \"so\"", "\"Ja\" \"nein\" \"so\""},
      {"\u201Aa\u2018 b\u2019s", "'a' b's"},
      {"1\u20132 \u2014 x\u2026", "1-2 - x..."},
      {"M\u00FCller \u263A \u00AB\u00BB", "M\u00FCller \u263A \u00AB\u00BB"},
      {"\u2190 \u20AB", "\u2190 \u20AB"},  // no mapping: left for the reading to refuse
      {"kaputt \xE2\x82", "kaputt \xE2\x82"},
  };
  for (const auto& c : kCases) EXPECT_EQ(MapToCodePage(c.in), c.out) << c.in;
  EXPECT_EQ(Utf8ToCp437(MapToCodePage("5 \u20AC \u201Eneu\u201C")), "5 EUR \"neu\"");
  EXPECT_FALSE(Utf8ToCp437(MapToCodePage("\u20AB")));
}

}  // namespace
}  // namespace platform
