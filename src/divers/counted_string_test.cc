/*
 * Pins down the limits of a counted string: text beyond the capacity is cut or ignored, and the
 * stored form carries no remains of other text.
 */
#include "divers/counted_string.h"

#include <gtest/gtest.h>

#include <vector>

namespace divers {
namespace {

TEST(CountedString, AssignmentCutsAtCapacity) {
  CountedString<5> s("abcdefgh");
  EXPECT_EQ(s.view(), "abcde");
  EXPECT_EQ(s.length(), 5);
  s.Append('x');
  EXPECT_EQ(s.view(), "abcde");
  CountedString<3> t = CountedString<10>("Montag");
  EXPECT_EQ(t.view(), "Mon");
}

TEST(CountedString, StoredFormHasLengthByteAndZerosAfterText) {
  CountedString<6> s("abcdef");
  s.Assign("ab");  // the earlier, longer text must not linger in the stored form
  // Filled with 0xEE, so that a byte StoreTo leaves out would show.
  std::vector<uint8_t> out(CountedString<6>::kStoredSize, 0xEE);
  s.StoreTo(out.data());
  EXPECT_EQ(out, (std::vector<uint8_t>{2, 'a', 'b', 0, 0, 0, 0}));
}

TEST(CountedString, LoadCutsALengthBeyondCapacityAndDropsTrailingBytes) {
  // The length byte says 9, but only 3 characters fit, so 'w' is dropped.
  const uint8_t stored[] = {9, 'x', 'y', 'z', 'w'};
  EXPECT_EQ(CountedString<3>::LoadFrom(stored).view(), "xyz");
  const uint8_t short_text[] = {1, 'q', 'r', 's', 't'};
  const auto s = CountedString<4>::LoadFrom(short_text);
  std::vector<uint8_t> out(5);
  s.StoreTo(out.data());
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 'q', 0, 0, 0}));
}

TEST(CountedString, KeepsEveryByteValue) {
  // A std::string carries its length, so the zero byte at the front does not end the text as it
  // would in a C string.
  std::string all;
  for (int b = 0; b < 255; ++b) all.push_back(static_cast<char>(b));
  Text t(all);
  EXPECT_EQ(t.length(), 255);
  EXPECT_EQ(t.at(1), 0);
  EXPECT_EQ(t.at(255), 254);
}

}  // namespace
}  // namespace divers
