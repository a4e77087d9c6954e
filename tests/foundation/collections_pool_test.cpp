// MemoryPool: consecutive unaligned allocations, the 64 KB first block and
// the doubling after it, large requests getting a block of their own size,
// and one free per block.
#include "foundation/memory_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// Under AddressSanitizer an impossible malloc must still return null, as the
// pool expects of the C library.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

TEST(MemoryPoolTest, AllocationsFollowOneAnotherInsideABlock) {
    MemoryPool pool;
    ASSERT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.Block(0)->Size(), 65536u);
    auto* a = static_cast<char*>(pool.Allocate(3));
    auto* b = static_cast<char*>(pool.Allocate(5));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a + 3) << "no rounding or alignment between allocations";
    std::memset(a, 'x', 8);
}

TEST(MemoryPoolTest, LargeRequestGetsAnExactBlockThenSmallOnesReuseOrRenew) {
    MemoryPool pool;
    void* big = pool.Allocate(200000);
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.Block(1)->Size(), 200000u);
    EXPECT_EQ(pool.Block(1)->Free(), 0u);
    std::memset(big, 0, 200000);

    // The full 200000-byte block cannot take 10 more: a fresh block of the
    // next regular size (the large one did not count as growth).
    void* small = pool.Allocate(10);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.Block(2)->Size(), 131072u);
    EXPECT_EQ(pool.Block(2)->Free(), 131062u);
}

TEST(MemoryPoolTest, BlockIsFilledToTheLastByteBeforeANewOne) {
    MemoryPool pool;
    auto* first = static_cast<char*>(pool.Allocate(65530));
    auto* tail = static_cast<char*>(pool.Allocate(6));
    EXPECT_EQ(tail, first + 65530);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_NE(pool.Allocate(1), nullptr);
    EXPECT_EQ(pool.BlockCount(), 2);
}

TEST(MemoryPoolTest, ImpossibleSizeGivesNull) {
    MemoryPool pool;
    EXPECT_EQ(pool.Allocate(SIZE_MAX / 2), nullptr);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_NE(pool.Allocate(16), nullptr) << "the pool still works after a failed block";
}

TEST(MemoryPoolTest, BlocksDoubleUpToTheLargestAndLargeOnesAreWhole) {
    MemoryPool pool;
    size_t expected = MemoryPool::kBlockSize;
    for (int i = 1; i < 12; ++i) {
        // Fill the current block so the next request opens a new one.
        ASSERT_NE(pool.Allocate(pool.Block(i - 1)->Free()), nullptr);
        auto* p = static_cast<char*>(pool.Allocate(1));
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(pool.BlockCount(), i + 1);
        expected = std::min(expected * 2, MemoryPool::kLargestBlock);
        EXPECT_EQ(pool.Block(i)->Size(), expected) << "block " << i;
        p[0] = 'x';
    }
    // The last block is writable to its end.
    const size_t rest = pool.Block(11)->Free();
    auto* tail = static_cast<char*>(pool.Allocate(rest));
    ASSERT_NE(tail, nullptr);
    std::memset(tail, 'y', rest);
}

} // namespace
