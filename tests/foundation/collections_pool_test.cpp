// MemoryPool: consecutive unaligned allocations, the 64 KB block size, large
// requests getting a block of their own size, and one free per block.
#include "foundation/memory_pool.h"

#include <gtest/gtest.h>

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
    void* big = pool.Allocate(70000);
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.Block(1)->Size(), 70000u);
    EXPECT_EQ(pool.Block(1)->Free(), 0u);
    std::memset(big, 0, 70000);

    // The full 70000-byte block cannot take 10 more: a fresh 64 KB block.
    void* small = pool.Allocate(10);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.Block(2)->Size(), 65536u);
    EXPECT_EQ(pool.Block(2)->Free(), 65526u);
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

} // namespace
