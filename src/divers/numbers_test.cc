/*
 * Checks the three number functions against tables of inputs and expected results, and the two
 * readers once more under a German number locale. The reader tables put a marker into the result
 * before each call, so they also show that a refused piece leaves it untouched. The locale test
 * changes LC_NUMERIC and LOCPATH for the whole process, and therefore puts both back before it can
 * report a skip.
 */
#include "divers/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "testing/scratch_dir.h"

namespace divers {
namespace {

// Many rows sit on the limits: 2147483648 fails while -2147483648 passes, "$FFFFFFFF" passes while
// "$100000000" fails, and 40 leading zeros are harmless where 40 nines are refused.
TEST(ReadWholeNumber, ReadsSignedDecimalAndHexadecimalPieces) {
  struct {
    std::string piece;
    bool ok;
    int32_t want;
  } kCases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+7", true, 7},
      {"-7", true, -7},
      {"0005", true, 5},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$1F", true, 31},
      {"$1f", true, 31},
      {"$7FFFFFFF", true, 2147483647},
      {"$FFFFFFFF", true, -1},
      {"$80000000", true, INT32_MIN},
      {"$000000010", true, 16},
      {"$100000000", false, 0},
      {"-$10", true, -16},
      {"$", false, 0},
      {"$G", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"+-5", false, 0},
      {"1.5", false, 0},
      {"1..5", false, 0},
      {"1,5", false, 0},
      {"12a", false, 0},
      {"abc", false, 0},
      {"ABC", false, 0},
      {"1E3", false, 0},
      {platform::Cp("5ä"), false, 0},
      {"\xFF\x80", false, 0},
      {std::string(40, '0') + "1", true, 1},
      {std::string(40, '9'), false, 0},
      {std::string(255, '1'), false, 0},
  };
  for (const auto& c : kCases) {
    // No row wants 12345, so a write on a refused piece would show.
    int32_t value = 12345;
    EXPECT_EQ(ReadWholeNumber(c.piece, &value), c.ok) << c.piece;
    EXPECT_EQ(value, c.ok ? c.want : 12345) << c.piece;
  }
}

// The rows cover both ends of the range of a double, reached by exponent and by sheer length:
// "1E400" and 400 nines are refused, "1E-400" and a 1 behind 400 zeros read as 0.
TEST(ReadRealNumber, ReadsSignDigitsPointAndExponent) {
  struct {
    std::string piece;
    bool ok;
    double want;
  } kCases[] = {
      {"1.5", true, 1.5},
      {"-1.5", true, -1.5},
      {"+2", true, 2},
      {"3.", true, 3},
      {".5", true, 0.5},
      {"1E3", true, 1000},
      {"1e-3", true, 0.001},
      {"2.5E+2", true, 250},
      {"007.50e-03", true, 0.0075},
      {"1E-400", true, 0},
      {"1E400", false, 0},
      {"1E99999999999", false, 0},
      {std::string(400, '9'), false, 0},
      {"0." + std::string(400, '0') + "1", true, 0},
      {"3E", false, 0},
      {"3E+", false, 0},
      {".", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"1.2.3", false, 0},
      {"1,5", false, 0},
      {"inf", false, 0},
      {"NaN", false, 0},
      {"0x10", false, 0},
      {"$10", false, 0},
      {" 1", false, 0},
      {"E5", false, 0},
      {platform::Cp("1ß"), false, 0},
      {std::string(40, '1'), true, 1.1111111111111111e39},
  };
  for (const auto& c : kCases) {
    double value = -99;
    EXPECT_EQ(ReadRealNumber(c.piece, &value), c.ok) << c.piece;
    if (c.ok) {
      // Allows a few units in the last place; the marker below must match exactly.
      EXPECT_DOUBLE_EQ(value, c.want) << c.piece;
    } else {
      EXPECT_EQ(value, -99) << c.piece;
    }
  }
}

// A German number locale turns "1.5" into 1 for the C library's readers; ours must not care.
TEST(NumberReaders, IgnoreAGermanNumberLocale) {
  // Copied at once, because a later setlocale call may overwrite the string returned here.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* saved_locpath = std::getenv("LOCPATH");
  // Copied because setenv may make the pointer invalid; after that, saved_locpath only tells
  // whether the variable was set.
  const std::string old_locpath = saved_locpath ? saved_locpath : "";
  bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::string dir;
  // Without an installed German locale, one is built in a scratch directory, and LOCPATH makes
  // glibc look for it there.
  if (!german) {
    dir = fwtest::MakeScratchDir("fw_locale_");
    if (!dir.empty()) {
      const std::string command =
          "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
      if (std::system(command.c_str()) == 0) {
        setenv("LOCPATH", dir.c_str(), 1);
        german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
      }
    }
  }
  if (german) {
    // Proves that the comma is really in force; otherwise the readings below would show nothing.
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
    double value = 0;
    EXPECT_TRUE(ReadRealNumber("1.5", &value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(ReadRealNumber("1,5", &value));
    int32_t whole = 0;
    EXPECT_TRUE(ReadWholeNumber("1000", &whole));
    EXPECT_EQ(whole, 1000);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  // A variable that was unset is removed again, since setting it to an empty text would not
  // restore the old state.
  if (saved_locpath) {
    setenv("LOCPATH", old_locpath.c_str(), 1);
  } else {
    unsetenv("LOCPATH");
  }
  if (!dir.empty()) std::filesystem::remove_all(dir);
  // Stays last because GTEST_SKIP returns from the test, which would leave out the restoring
  // above.
  if (!german) GTEST_SKIP() << "no German locale on this host";
}

// Positions are 1-based and stop lies one past the numeral: in "A 007.50e-03 B" it fills 3 to 12,
// so stop is 13.
TEST(NextNumber, FindsTheNumeralAndWritesItInNormalForm) {
  struct {
    std::string text;
    int from;
    int start, stop;
    const char* want;
  } kCases[] = {
      {"A 007.50e-03 B", 1, 3, 13, "7.5E-3"},
      {"3WOCHEN0", 1, 1, 2, "3"},
      {"3WOCHEN0", 2, 8, 9, "0"},
      {"WOCHE", 1, 6, 6, "0"},
      {"", 1, 1, 1, "0"},
      {"x-", 1, 2, 3, "0"},
      {"-0.0x", 1, 1, 5, "0"},
      {"-0.5", 1, 1, 5, "-0.5"},
      {"+12", 1, 1, 4, "12"},
      {"3.T", 1, 1, 3, "3"},
      {"3ET", 1, 1, 3, "3"},
      {"1E+0005", 1, 1, 8, "1E+5"},
      {"1E000", 1, 1, 6, "1"},
      {"1.5.3", 1, 1, 4, "1.5"},
      {"1.5.3", 4, 4, 6, "0.3"},
      {"--5", 1, 1, 2, "0"},
      {"ab12", 3, 3, 5, "12"},
      {"0042.000", 1, 1, 9, "42"},
  };
  for (const auto& c : kCases) {
    // start goes in as the position to scan from and comes back as the start of the numeral; stop
    // is output only, so its -1 must be replaced.
    int start = c.from, stop = -1;
    const Text result = NextNumber(c.text, &start, &stop);
    EXPECT_EQ(start, c.start) << c.text << " from " << c.from;
    EXPECT_EQ(stop, c.stop) << c.text << " from " << c.from;
    EXPECT_EQ(result.view(), c.want) << c.text << " from " << c.from;
  }
}

}  // namespace
}  // namespace divers
