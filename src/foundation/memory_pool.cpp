#include "foundation/memory_pool.h"

#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// A whole number of huge pages, mapped and offered huge pages; null when no
// memory could be had. The advice is only a wish: without huge pages the
// block still works with small ones.
char* MapLarge(size_t size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(p, size, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(p);
}

} // namespace

MemoryPoolBlock::MemoryPoolBlock(size_t size) : m_start(nullptr), m_next(nullptr), m_size(0) {
    if (size >= kHugePage) {
        size = (size + kHugePage - 1) & ~(kHugePage - 1);
        m_start = MapLarge(size);
        m_mapped = m_start != nullptr;
    } else {
        m_start = static_cast<char*>(std::malloc(size));
    }
    m_next = m_start;
    m_size = m_start ? size : 0;
}

MemoryPoolBlock::~MemoryPoolBlock() {
    if (m_mapped)
        munmap(m_start, m_size);
    else
        std::free(m_start);
}

void* MemoryPoolBlock::Take(size_t n) noexcept {
    if (!m_start || n > Free()) return nullptr;
    void* result = m_next;
    m_next += n;
    return result;
}

MemoryPool::MemoryPool() {
    auto* first = new MemoryPoolBlock(kBlockSize);
    Append(first);
    m_current = first;
}

void* MemoryPool::Allocate(size_t n) {
    if (m_current && m_current->IsValid() && m_current->Free() >= n) return m_current->Take(n);
    const bool regular = n <= m_nextSize;
    auto* block = new MemoryPoolBlock(regular ? m_nextSize : n);
    if (!block->IsValid()) {
        delete block;
        return nullptr;
    }
    // A pool that keeps filling blocks gets larger ones; a single large
    // request has a block of its own and changes nothing.
    if (regular) m_nextSize = std::min(m_nextSize * 2, kLargestBlock);
    Append(block);
    m_current = block;
    return block->Take(n);
}
