// The desktop pattern: how its text is split into lines and repeated across and down the view.
#include "shell/pattern_background.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shell/settings_blocks.h"
#include "tui/cell_buffer.h"

namespace shell {
namespace {

// Draws the view through a canvas over a cell buffer of the same size, so no application or
// terminal is involved. Rows come back as UTF-8, where one shade or box character takes several
// bytes; only for ASCII patterns does a row's size equal its width.
std::vector<std::string> Render(std::string_view pattern, int width, int height) {
  PatternBackground view(tui::Rect(0, 0, width, height), pattern);
  tui::CellBuffer buffer(width, height);
  tui::Canvas canvas(&buffer, {0, 0}, tui::Rect(0, 0, width, height));
  view.Draw(canvas);
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) rows.push_back(buffer.RowUtf8(y));
  return rows;
}

// A break at index p makes the next line start at p + 2. In "ab\nXcd" the LF is at 2, so the next
// line starts at 4 and the X is lost. In "ab\r\ncde\r\n" the last break leads to 9, the text's
// size, so no empty third line follows.
TEST(PatternBackground, LinesRepeatAcrossAndDown) {
  struct Case {
    const char* name;
    std::string pattern;
    int width, height;
    std::vector<std::string> want;
  } cases[] = {
      {"empty text is light shade", "", 4, 2, {"░░░░", "░░░░"}},
      {"one line fills every row", "ab", 5, 2, {"ababa", "ababa"}},
      {"lines repeat downwards", "ab\r\ncde\r\n", 7, 3, {"abababa", "cdecdec", "abababa"}},
      {"an empty line is light shade", "x\r\n\r\ny", 3, 3, {"xxx", "░░░", "yyy"}},
      {"a lone LF breaks and skips one more byte", "ab\nXcd", 4, 2, {"abab", "cdcd"}},
      {"no final line end needed", "a\r\nb", 2, 3, {"aa", "bb", "aa"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Render(c.pattern, c.width, c.height), c.want) << c.name;
  }
}

TEST(PatternBackground, OnlyTheFirst43LinesAreUsed) {
  std::string pattern;
  // The remainder keeps the characters between '0' and 'W', so each line is one printable
  // character.
  for (int i = 0; i < 50; ++i) pattern += std::string(1, static_cast<char>('0' + i % 40)) + "\r\n";
  const std::vector<std::string> rows = Render(pattern, 2, 45);
  EXPECT_EQ(rows[42], std::string(2, static_cast<char>('0' + 42 % 40)));
  EXPECT_EQ(rows[43], "00");  // line 44 is not used: line 1 again
  EXPECT_EQ(rows[44], "11");
}

TEST(PatternBackground, RowsAreAsWideAsTheView) {
  const std::vector<std::string> rows = Render("abc", 200, 1);
  ASSERT_EQ(rows[0].size(), 200u);
  // 195 is a multiple of 3, so the tail starts at an "a".
  EXPECT_EQ(rows[0].substr(195), "abcab");  // beyond 132 cells too
}

TEST(PatternBackground, TheDefaultPatternRepeatsEvery25ColumnsAnd9Rows) {
  // 80 columns hold three repeats of 25 and 5 more; 23 rows reach the third vertical repeat, which
  // starts at row 18.
  const std::vector<std::string> rows = Render(DefaultPattern(), 80, 23);
  const std::string first =
      platform::Cp437ToUtf8(DefaultPattern().substr(0, 25), platform::ControlBytes::kAsSymbols);
  EXPECT_EQ(rows[0], first + first + first +
                         platform::Cp437ToUtf8(DefaultPattern().substr(0, 5),
                                               platform::ControlBytes::kAsSymbols));
  EXPECT_EQ(rows[9], rows[0]);
  EXPECT_EQ(rows[18], rows[0]);
  EXPECT_NE(rows[1], rows[0]);
}

TEST(PatternBackground, KeepsAtMost1024BytesAndReadsThemBack) {
  const std::string pattern(1500, 'z');
  PatternBackground view(tui::Rect(0, 0, 10, 1), pattern);
  uint8_t buffer[PatternBackground::kCapacity];
  EXPECT_EQ(view.ReadBack(buffer), 1024);
  EXPECT_EQ(buffer[1023], 'z');
  PatternBackground empty(tui::Rect(0, 0, 10, 1), "");
  EXPECT_EQ(empty.Pattern(), "\xB0");
}

}  // namespace
}  // namespace shell
