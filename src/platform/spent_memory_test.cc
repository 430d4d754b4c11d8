// Only whole pages inside the range go: the bytes around them, which may share a page with the
// range's ends, keep their contents.
#include "platform/spent_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace platform {
namespace {

TEST(SpentMemory, OnlyTheWholePagesInsideTheRangeGo) {
  std::string block(size_t{8} << 20, 'x');
  const size_t from = 12345, bytes = size_t{5} << 20;
  ReleaseSpentPages(block.data() + from, bytes);
  // Before the first whole page and after the last one, everything is as it was.
  EXPECT_EQ(block.substr(0, from).find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(block.substr(from + bytes).find_first_not_of('x'), std::string::npos);
  // The whole pages inside are gone: Linux gives zero bytes for them.
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t base = reinterpret_cast<uintptr_t>(block.data());
  const size_t first = ((base + from + page - 1) & ~(page - 1)) - base;
  const size_t last = ((base + from + bytes) & ~(page - 1)) - base;
  ASSERT_LT(first, last);
  EXPECT_EQ(block.find('\0'), first);
  EXPECT_EQ(block.rfind('\0'), last - 1);
  EXPECT_EQ(block.find_first_not_of('\0', first), last);
}

}  // namespace
}  // namespace platform
