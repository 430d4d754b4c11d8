#include "platform/large_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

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

// Growing moves the pages: the contents are there at the new place, the rest is zero, and the
// old place is no longer mapped.
TEST(LargeMemory, GrowingKeepsTheContentsAndLetsTheOldPlaceGo) {
  for (const size_t old_bytes : {kLargeBlock, 3 * kLargeBlock + 5}) {
    SCOPED_TRACE(old_bytes);
    auto* memory = static_cast<uint8_t*>(AllocateLarge(old_bytes));
    ASSERT_NE(memory, nullptr);
    for (size_t i = 0; i < old_bytes; i += 4093) memory[i] = static_cast<uint8_t>(i % 251 + 1);
    const size_t new_bytes = 2 * old_bytes + 1;
    auto* grown = static_cast<uint8_t*>(GrowLarge(memory, old_bytes, new_bytes));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % kLargeBlock, 0u);
    bool same = true;
    for (size_t i = 0; i < old_bytes; i += 4093) same &= grown[i] == i % 251 + 1;
    EXPECT_TRUE(same);
    EXPECT_EQ(grown[old_bytes], 0);
    EXPECT_EQ(grown[new_bytes - 1], 0);
    grown[new_bytes - 1] = 1;
    if (grown != memory) {
      unsigned char resident = 0;
      EXPECT_NE(::mincore(memory, 4096, &resident), 0);
    }
    FreeLarge(grown, new_bytes);
  }
}

// Prefaulting makes the pages of the range present and leaves every byte as it was, those in the
// range and those beside it.
TEST(LargeMemory, PrefaultingMakesThePagesPresentWithTheirContents) {
  const size_t bytes = 40 * kLargeBlock;
  auto* memory = static_cast<uint8_t*>(AllocateLarge(bytes));
  ASSERT_NE(memory, nullptr);
  memory[0] = 7;
  memory[5 * kLargeBlock] = 9;
  const size_t from = 3 * kLargeBlock + 100;
  const size_t count = 30 * kLargeBlock;
  PrefaultLarge(memory + from, count);
  const size_t pages = bytes / 4096;
  std::vector<unsigned char> resident(pages);
  ASSERT_EQ(::mincore(memory, bytes, resident.data()), 0);
  size_t present = 0;
  for (size_t page = from / 4096; page < (from + count) / 4096; ++page) present += resident[page] & 1;
  EXPECT_EQ(present, (from + count) / 4096 - from / 4096);
  EXPECT_EQ(resident[pages - 1] & 1, 0);
  EXPECT_EQ(memory[0], 7);
  EXPECT_EQ(memory[5 * kLargeBlock], 9);
  bool zero = true;
  for (size_t i = from; i < from + count; i += 997) zero &= memory[i] == (i == 5 * kLargeBlock ? 9 : 0);
  EXPECT_TRUE(zero);
  FreeLarge(memory, bytes);
}

// Giving a block back, also a large one that is emptied in parts side by side, unmaps all of it
// and nothing of the blocks beside it.
TEST(LargeMemory, GivingBackUnmapsTheBlockAndLeavesItsNeighbours) {
  for (const size_t bytes : {kLargeBlock, 40 * kLargeBlock + 5, 77 * kLargeBlock}) {
    SCOPED_TRACE(bytes);
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < 3; ++i) {
      auto* memory = static_cast<uint8_t*>(AllocateLarge(bytes));
      ASSERT_NE(memory, nullptr);
      PrefaultLarge(memory, bytes);
      for (size_t at = 0; at < bytes; at += 4096) memory[at] = static_cast<uint8_t>(i + 1);
      memory[bytes - 1] = static_cast<uint8_t>(i + 1);
      blocks.push_back(memory);
    }
    FreeLarge(blocks[1], bytes);
    unsigned char resident = 0;
    for (size_t at = 0; at < bytes; at += kLargeBlock) {
      EXPECT_NE(::mincore(blocks[1] + at, 4096, &resident), 0) << at;
    }
    for (const size_t i : {0, 2}) {
      const uint8_t* block = blocks[i];
      bool kept = block[bytes - 1] == i + 1;
      for (size_t at = 0; at < bytes; at += 4096) kept &= block[at] == i + 1;
      EXPECT_TRUE(kept) << i;
      FreeLarge(blocks[i], bytes);
    }
  }
}

}  // namespace
}  // namespace platform
