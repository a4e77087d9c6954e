// MemoryPool: memory for many small records that live and die together (names,
// entries, editor lines). Allocate hands out consecutive bytes of the current
// block, unaligned and unrounded, and opens a new block when the current one
// has fewer than n bytes left. Blocks start at 65536 bytes and double as the
// pool keeps growing, up to 8 MiB; the large ones are mapped directly and
// offered huge pages, since first touching many small pages costs more than
// filling them. Nothing is freed one by one; the pool's destructor frees
// every block.
#pragma once

#include "foundation/object_store.h"

#include <cstddef>

class MemoryPoolBlock {
public:
    explicit MemoryPoolBlock(size_t size);
    ~MemoryPoolBlock();
    MemoryPoolBlock(const MemoryPoolBlock&) = delete;
    MemoryPoolBlock& operator=(const MemoryPoolBlock&) = delete;

    bool IsValid() const noexcept { return m_start != nullptr; }
    size_t Size() const noexcept { return m_size; }
    size_t Free() const noexcept { return m_size - static_cast<size_t>(m_next - m_start); }
    // n bytes from the free part, or null when fewer remain.
    void* Take(size_t n) noexcept;

private:
    char* m_start;
    char* m_next;
    size_t m_size;
    bool m_mapped = false;
};

class MemoryPool : private TObjectStore<MemoryPoolBlock> {
public:
    static constexpr size_t kBlockSize = 65536;
    static constexpr size_t kLargestBlock = size_t{8} << 20;

    MemoryPool();
    ~MemoryPool() override = default;

    // n bytes that stay valid until the pool is destroyed; null when a new
    // block was needed and its memory could not be had.
    [[nodiscard]] void* Allocate(size_t n);

    int BlockCount() const noexcept { return Count(); }
    const MemoryPoolBlock* Block(int i) const noexcept { return At(i); }

private:
    MemoryPoolBlock* m_current = nullptr;
    size_t m_nextSize = 2 * kBlockSize; // the size of the next regular block
};
