#include "foundation/memory_pool.h"

#include <algorithm>
#include <cstdlib>

MemoryPoolBlock::MemoryPoolBlock(size_t size)
    : m_start(static_cast<char*>(std::malloc(size))), m_next(m_start), m_size(m_start ? size : 0) {}

MemoryPoolBlock::~MemoryPoolBlock() {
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
    auto* block = new MemoryPoolBlock(std::max(n, kBlockSize));
    if (!block->IsValid()) {
        delete block;
        return nullptr;
    }
    Append(block);
    m_current = block;
    return block->Take(n);
}
