/*
 * Checks the step from CGA attribute bytes to terminal styles with two tables: first the colour
 * numbers alone, then whole styles by colour count and mode.
 */
#include "platform/terminal_style.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TerminalStyle, CgaColoursBecomeTerminalColours) {
  // CGA has blue in bit 0 and red in bit 2, the terminal the other way round. So 1 and 4 trade
  // places, as do 3 and 6, while 0, 2, 5 and 7 stay. The upper eight repeat this with 8 added.
  const int want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(CgaToAnsi(c), want[c]) << c;
}

TEST(TerminalStyle, AttributesByTerminalAndMode) {
  struct Case {
    uint8_t attr;
    int colors;
    AttributeMode mode;
    // Fields in order: color, fg, bg, bold, reverse, underline. The monochrome rows expect 7 and 0
    // because StyleForAttribute leaves fg and bg at their defaults there.
    TermStyle want;
  } cases[] = {
      // 16 or more colours: bright foreground and bit 7 as colours 8 to 15.
      {0x1F, 256, AttributeMode::kColor, {true, 15, 4, false, false, false}},
      {0x71, 16, AttributeMode::kColor, {true, 4, 7, false, false, false}},
      {0xCF, 256, AttributeMode::kColor, {true, 15, 9, false, false, false}},
      {0x2E, 256, AttributeMode::kColor, {true, 11, 2, false, false, false}},
      // 8 colours: bright foreground as bold, the background's bright bit dropped.
      {0x1F, 8, AttributeMode::kColor, {true, 7, 4, true, false, false}},
      {0xCF, 8, AttributeMode::kColor, {true, 7, 1, true, false, false}},
      // Monochrome manner, on a monochrome terminal or by choice.
      {0x07, 0, AttributeMode::kColor, {false, 7, 0, false, false, false}},
      {0x0F, 256, AttributeMode::kMonochrome, {false, 7, 0, true, false, false}},
      {0x70, 256, AttributeMode::kMonochrome, {false, 7, 0, false, true, false}},
      {0x7F, 0, AttributeMode::kMonochrome, {false, 7, 0, true, true, false}},
      {0x01, 256, AttributeMode::kMonochrome, {false, 7, 0, false, false, true}},
      {0x09, 0, AttributeMode::kMonochrome, {false, 7, 0, true, false, true}},
  };
  for (const Case& c : cases) {
    // Without the cast to int the stream would print the byte as a character.
    SCOPED_TRACE(testing::Message()
                 << std::hex << int(c.attr) << " colors " << std::dec << c.colors);
    EXPECT_EQ(StyleForAttribute(c.attr, c.colors, c.mode), c.want);
  }
}

}  // namespace
}  // namespace platform
