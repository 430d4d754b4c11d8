/*
 * Runs the text operations against tables of inputs and wanted results, and three of them over all
 * 256 byte values, so that a change to an unlisted byte shows too. Source literals with German
 * letters pass through Cp, because the operations work on CP437 bytes, where each such letter is
 * one byte. ComparisonForm is also held against a second computation built from the other
 * operations, so the two must change together.
 */
#include "divers/text_helpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp437.h"

namespace divers {
namespace {

using platform::Cp;

TEST(UpCaseChar, ChangesOnlyTheSmallLettersAndTheThreeUmlauts) {
  int changed = 0;
  // The counter is an int because an eight-bit one would wrap before 256 and the loop would never
  // end.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (UpCaseChar(c) != c) ++changed;
  }
  EXPECT_EQ(changed, 26 + 3);
  struct {
    std::string in, want;
  } kCases[] = {{"a", "A"},         {"z", "Z"},         {Cp("ä"), Cp("Ä")}, {Cp("ö"), Cp("Ö")},
                {Cp("ü"), Cp("Ü")}, {Cp("ß"), Cp("ß")}, {Cp("é"), Cp("é")}, {"{", "{"}};
  for (const auto& c : kCases) EXPECT_EQ(UpCaseChar(c.in[0]), c.want[0]) << c.in;
  EXPECT_EQ(UpperCase(Cp("Straße äöü")).view(), Cp("STRAßE ÄÖÜ"));
}

TEST(ComparisonForm, SpellsOutUmlautsAndDropsEverythingButLettersAndDigits) {
  struct {
    const char* in;
    const char* want;
  } kCases[] = {
      {"Müller", "MUELLER"},
      {"MUELLER", "MUELLER"},
      {"Müller-Str. 5", "MUELLERSTR5"},
      {"Éric", "RIC"},
      {"Weiß & Co.", "WEISSCO"},
      {"  a-b  ", "AB"},
      {"Straße", "STRASSE"},
      {"Ärger", "AERGER"},
      {" .,;:!?- ", ""},
      {"José Núñez", "JOSENUEZ"},
      {"Öl Über", "OELUEBER"},
      {"a[b]c_`{|}", "A[B]C_`{|"},
  };
  // "É" is no accented small vowel, so it is not stripped to "E" but dropped, which gives "RIC";
  // in "José Núñez" é and ú become plain letters while ñ is dropped.
  for (const auto& c : kCases) EXPECT_EQ(ComparisonForm(Cp(c.in)).view(), c.want) << c.in;
}

// The comparison form is four steps one after another; the program computes it in one pass.
Text ComparisonFormByItsSteps(std::string_view text) {
  // Accents go first, since é is itself in the removal set and would be lost instead of becoming
  // "e". Upper-casing comes before the replacements so that "ä" is already "Ä" and one replacement
  // serves both cases.
  Text t = RemoveChars(RemovalSet(), StripAccents(text));
  t = UpperCase(t);
  t = ReplaceAll(Cp("Ä"), "AE", t);
  t = ReplaceAll(Cp("Ü"), "UE", t);
  t = ReplaceAll(Cp("Ö"), "OE", t);
  return ReplaceAll(Cp("ß"), "SS", t);
}

TEST(ComparisonForm, EqualsItsFourStepsForEveryByteAndLongTexts) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(ComparisonForm(one), ComparisonFormByItsSteps(one)) << "byte " << b;
  }
  std::mt19937 random(7);
  // Seven of the fourteen characters double and three vanish, so a text grows to about 18/14 of
  // its length: 255 bytes become some 328, and the long rounds also compare the cut at 255.
  const std::string alphabet = Cp("aäöüÄÖÜßéx1 -.");
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 256);
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    EXPECT_EQ(ComparisonForm(text), ComparisonFormByItsSteps(text)) << text;
  }
  // Spelling out a text of umlauts cuts it at the capacity.
  std::string spelled;
  // 128 pairs are 256 bytes, one more than the capacity, so the wanted text is 127 whole pairs and
  // a lone "A".
  for (int i = 0; i < 128; ++i) spelled += "AE";
  EXPECT_EQ(ComparisonForm(std::string(200, Cp("Ä")[0])).view(), spelled.substr(0, 255));
}

TEST(RemovalSet, KeepsExactlyDigitsLettersSomeSignsAndTheGermanLetters) {
  std::string kept;
  for (int b = 0; b < 256; ++b) {
    if (!RemovalSet().test(b)) kept.push_back(static_cast<char>(b));
  }
  // The loop collects bytes in ascending order, hence the umlauts in the order of their codes:
  // 129, 132, 142, 148, 153, 154 and 225.
  EXPECT_EQ(kept, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|" +
                      Cp("üäÄöÖÜß"));
}

TEST(StripAccents, ReplacesTheAccentedSmallVowelsOnly) {
  EXPECT_EQ(StripAccents(Cp("áàâéèêíìîóòôúùû")).view(), "aaaeeeiiiooouuu");
  EXPECT_EQ(StripAccents(Cp("ÉÄäñç")).view(), Cp("ÉÄäñç"));
}

TEST(ReplaceAll, ReplacesFromLeftToRightWithoutOverlap) {
  struct {
    std::string find, replacement, text, want;
  } kCases[] = {
      {Cp("Ä"), "AE", Cp("ÄÄ"), "AEAE"}, {"aa", "X", "aaaaa", "XXa"},
      {"a", "", "banana", "bnn"},        {"x", "y", "", ""},
      {"", "y", "abc", "abc"},           {"ab", "ab", "abab", "abab"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ReplaceAll(c.find, c.replacement, c.text).view(), c.want);
  EXPECT_EQ(ReplaceAll("a", "bb", std::string(200, 'a')).length(), 255);
}

TEST(RemoveChars, DropsTheBytesOfTheSet) {
  CharSet set;
  // 0xE1 is "ß" in CP437; it checks a byte above 127, which is negative where char is signed.
  set.set(' ').set('.').set(0xE1);
  EXPECT_EQ(RemoveChars(set, Cp(" a.b ß c")).view(), "abc");
}

TEST(SubStringAndLastPos, CountPositionsFromOne) {
  struct {
    int first, last;
    const char* want;
  } kSub[] = {{2, 4, "BCD"}, {4, 9, "DE"}, {3, 2, ""}, {1, 255, "ABCDE"}, {6, 9, ""}, {5, 5, "E"}};
  for (const auto& c : kSub) EXPECT_EQ(SubString("ABCDE", c.first, c.last).view(), c.want);
  struct {
    const char* sought;
    const char* text;
    int want;
  } kLast[] = {{".", "KUNDEN.ALT.KDB", 11}, {".", "KUNDEN", 0}, {"", "ABC", 0},
               {"ABCD", "ABC", 0},          {"AB", "ABAB", 3},  {"ABC", "ABC", 1}};
  for (const auto& c : kLast) EXPECT_EQ(LastPos(c.sought, c.text), c.want) << c.sought;
}

TEST(NumberTexts, WriteDecimalAndFourHexDigits) {
  struct {
    int32_t value;
    const char* want;
  } kInts[] = {
      {-42, "-42"}, {0, "0"}, {7, "7"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
  // INT32_MIN has no positive counterpart in int32_t, so its digits cannot come from simply
  // negating the value.
  for (const auto& c : kInts) EXPECT_EQ(IntToText(c.value).view(), c.want);
  struct {
    uint16_t value;
    const char* want;
  } kHex[] = {{0xABC, "0ABC"}, {0, "0000"}, {0xFFFF, "FFFF"}, {0x1234, "1234"}};
  for (const auto& c : kHex) EXPECT_EQ(HexWord(c.value).view(), c.want);
}

TEST(ShownText, ShowsControlBytesAsQuestionMarksAndCutsLongTexts) {
  const struct {
    std::string_view text;
    size_t max;
    const char* want;
  } kCases[] = {
      {"M\x81ller", 40, "M\x81ller"},
      {"\x1B]0;PWNED\x07", 40, "?]0;PWNED?"},
      {std::string_view("a\0b\x7F\r\n", 6), 40, "a?b???"},
      {"1234567890", 10, "1234567890"},
      {"12345678901", 10, "1234567890..."},
      {"\x1B" "234567890\x1B", 10, "?234567890..."},
      {"", 40, ""},
  };
  // The limit counts bytes of the input, and "..." comes on top: eleven bytes at a limit of 10
  // give thirteen. The literal after "\x1B" is split because the escape would otherwise swallow
  // the digits that follow, and the text with a zero byte needs its explicit length of 6.
  for (const auto& c : kCases) EXPECT_EQ(ShownText(c.text, c.max), c.want) << c.text;
}

TEST(AppendChar, AppendsOnlyWhileThereIsRoom) {
  CountedString<3> text("ab");
  AppendChar(&text, 'c');
  AppendChar(&text, 'd');
  EXPECT_EQ(text.view(), "abc");
}

TEST(PadRight, FillsToTheWidthAndKeepsLongerTexts) {
  EXPECT_EQ(PadRight("Unit Datum", 32).view(), "Unit Datum                      ");
  EXPECT_EQ(PadRight("abc", 2).view(), "abc");
}

}  // namespace
}  // namespace divers
