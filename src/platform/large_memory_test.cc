/*
 * Checks large blocks directly at sizes around the block boundary, then through a vector whose
 * storage moves between the ordinary allocator and whole blocks.
 */
#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

TEST(LargeMemory, GivesZeroedAlignedBlocksOfAnySize) {
  // The rounding changes around one block: kLargeBlock - 1 still fits one, kLargeBlock + 1 takes
  // two.
  for (size_t bytes : {size_t{1}, kLargeBlock - 1, kLargeBlock, kLargeBlock + 1, 5 * kLargeBlock}) {
    SCOPED_TRACE(bytes);
    auto* memory = static_cast<uint8_t*>(AllocateLarge(bytes));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % kLargeBlock, 0u);
    EXPECT_EQ(memory[0], 0);
    EXPECT_EQ(memory[bytes - 1], 0);
    memory[0] = 1;
    memory[bytes - 1] = 2;
    FreeLarge(memory, bytes);
  }
}

// A table that grows from the ordinary allocator into large blocks and shrinks back keeps
// every element on the way.
TEST(LargeMemory, AVectorKeepsItsElementsAcrossTheBlockSize) {
  std::vector<uint64_t, LargeTableAllocator<uint64_t>> table;
  // 786432 elements of 8 bytes make 6 MB, so growth has to cross the 2 MB block size.
  const uint64_t count = 3 * kLargeBlock / sizeof(uint64_t);
  for (uint64_t i = 0; i < count; ++i) table.push_back(i * 7);
  EXPECT_GE(table.capacity() * sizeof(uint64_t), kLargeBlock);
  bool same = true;
  for (uint64_t i = 0; i < count; ++i) same &= table[i] == i * 7;
  EXPECT_TRUE(same);
  table.resize(10);
  // resize alone keeps the capacity; this moves the ten elements, 80 bytes, back to the ordinary
  // allocator.
  table.shrink_to_fit();
  EXPECT_LT(table.capacity() * sizeof(uint64_t), kLargeBlock);
  for (uint64_t i = 0; i < 10; ++i) EXPECT_EQ(table[i], i * 7);
}

}  // namespace
}  // namespace platform
