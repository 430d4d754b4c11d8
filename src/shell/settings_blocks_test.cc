/*
 * Pins the stored byte images of the settings blocks, so that a moved offset, a changed default or
 * another byte order shows up here. Default-constructed blocks are compared with literal bytes,
 * and setters are checked by reading the raw array at fixed offsets rather than through the
 * matching getter alone.
 */
#include "shell/settings_blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace shell {
namespace {

std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return {p, p + n}; }

TEST(SettingsBlocks, TimingDefaultsSitAtTheirOffsets) {
  const TimingSettings t;
  EXPECT_EQ(Bytes(t.bytes.data(), TimingSettings::kSize),
            (std::vector<uint8_t>{7, 0, 0, 0, 5, 1, 7, 0, 0, 0, 1, 0, 0, 0, 3,  0, 0, 0, 60, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 1}));
  TimingSettings u;
  // -2 is stored in two's complement, low byte first, as FE FF FF FF. The twelve bytes from 22
  // cover three neighbouring fields, so a write that spills into the next one fails too.
  u.SetLastCheck(-2);
  u.SetStampAtLastCheck(0x01020304, 7);
  EXPECT_EQ(Bytes(&u.bytes[22], 12),
            (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 7, 0, 0, 0}));
  EXPECT_EQ(u.LastCheck(), -2);
}

TEST(SettingsBlocks, DesktopDefaultHoldsTheNineLinePattern) {
  const DesktopSettings d;
  EXPECT_FALSE(d.Stored());
  EXPECT_EQ(d.DoubleClickTicks(), 8);
  EXPECT_EQ(d.PatternLength(), 243);
  EXPECT_EQ(DefaultPattern().size(), 243u);
  // A line takes 25 characters plus CR LF, 27 bytes. Nine lines give 243, the last LF sits at 8 *
  // 27 + 26 = 242, and byte 243 is the first of the zero fill.
  for (int line = 0; line < 9; ++line) {
    EXPECT_EQ(d.Pattern()[line * 27 + 25], '\r');
    EXPECT_EQ(d.Pattern()[line * 27 + 26], '\n');
  }
  EXPECT_EQ(d.Pattern()[0], 0xDA);  // the corner that opens the first line
  EXPECT_EQ(d.Pattern()[243], 0);
  EXPECT_TRUE(d.Palette().empty());
  EXPECT_EQ(d.ScreenMode(), 0);
}

TEST(SettingsBlocks, DesktopPatternIsCutAndZeroFilled) {
  DesktopSettings d;
  d.SetPattern(std::string(1500, 'x'));
  EXPECT_EQ(d.PatternLength(), 1024);
  // The short pattern replaces a full one, so leftover x bytes would show at 2 or 1023.
  d.SetPattern("ab");
  EXPECT_EQ(d.PatternLength(), 2);
  EXPECT_EQ(d.Pattern()[2], 0);
  EXPECT_EQ(d.Pattern()[1023], 0);
  d.SetPalette(divers::Text("\x71\x70"));
  EXPECT_EQ(d.bytes[1030], 2);
  EXPECT_EQ(d.bytes[1031], 0x71);
}

TEST(SettingsBlocks, PrinterBlocksHoldTheirFixedDefaults) {
  const PrinterSelection s;
  EXPECT_EQ(s.bytes[0], 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.bytes[1]), 10), "HP Deskjet");
  EXPECT_EQ(s.bytes[256], 1);
  EXPECT_EQ(s.bytes[257], 1);

  const PrinterDefinition d;
  EXPECT_EQ(divers::CountedString<59>::LoadFrom(&d.bytes[0]).view(), "HP Deskjet");
  EXPECT_EQ(divers::CountedString<59>::LoadFrom(&d.bytes[60]).view(), "#27E");
  const int32_t kNumbers[] = {160, 80, 40, 200, 100, 100, 120, 60, 60, 90, 45, 45};
  // 30 slots of 60 bytes end at 1800, where the numbers begin.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(divers::GetI32(&d.bytes[1800 + 4 * i]), kNumbers[i]);

  const PrintOptions o;
  EXPECT_EQ(Bytes(o.bytes.data(), 26),
            (std::vector<uint8_t>{8, 0,    0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1,
                                  0, 0x50, 0, 0, 0, 1, 0, 4, 0, 1, 0, 3, 0}));
}

}  // namespace
}  // namespace shell
