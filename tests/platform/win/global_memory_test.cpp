/*
 * Checks the life of a memory block behind a handle: allocate, lock to get a pointer, unlock,
 * resize, free. The lock count ties the calls together, since it decides what GlobalUnlock answers
 * and whether a resize is accepted.
 */
#include "platform/win/global_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace win {
namespace {

TEST(GlobalMemory, ZeroedBlockLocksAndUnlocksInPairs) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  ASSERT_NE(block, 0u);
  EXPECT_EQ(GlobalSize(block), 64u);
  auto* bytes = static_cast<std::uint8_t*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(GlobalLock(block), bytes);  // a second lock, same memory
  EXPECT_TRUE(GlobalUnlock(block));     // still locked once
  EXPECT_FALSE(GlobalUnlock(block));    // now unlocked
  EXPECT_FALSE(GlobalUnlock(block));    // was not locked
  EXPECT_EQ(GlobalFree(block), 0u);
  // Freed: every call refuses the handle.
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  // GlobalFree answers 0 on success and hands the handle back on failure, the reverse of the other
  // calls.
  EXPECT_EQ(GlobalFree(block), block);
}

TEST(GlobalMemory, ResizeKeepsTheContentsAndZeroesTheGrowth) {
  HGLOBAL block = GlobalAlloc(GHND, 4);
  // The lock is left open so that the resize below meets a locked block.
  std::memcpy(GlobalLock(block), "abcd", 4);
  // A locked block stays where it is.
  EXPECT_EQ(GlobalReAlloc(block, 16, GMEM_ZEROINIT), 0u);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalReAlloc(block, 16, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  EXPECT_EQ(GlobalSize(block), 16u);
  // Locked again because a movable block may have a new address after resizing.
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  EXPECT_EQ(std::memcmp(bytes, "abcd\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalReAlloc(block, 2, 0), block);
  EXPECT_EQ(GlobalSize(block), 2u);
  GlobalFree(block);
  EXPECT_EQ(GlobalReAlloc(block, 8, 0), 0u);
}

TEST(GlobalMemory, EmptyAndHugeBlocks) {
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, 0u);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalLock(empty), nullptr);  // nothing to lock
  EXPECT_EQ(GlobalFree(empty), 0u);
  // Asks for 1 TiB, which must fail with 0.
  EXPECT_EQ(GlobalAlloc(GHND, std::size_t{1} << 40), 0u);
}

}  // namespace
}  // namespace win
