/*
 * Keeps up to kBlocks fixed-size blocks of the source. Load finds a block by its index or replaces
 * the least recently used one, with m_clock stamping each use and m_last remembering the latest
 * hit. Span, SpanBefore, Read and ByteAt all go through Load and clip to the source's current
 * size, and Span rereads a short block when the source has grown. Invalidate forgets which block
 * is which but keeps their memory.
 */
#include "viewer/byte_cache.h"

#include <algorithm>
#include <cstring>

CByteCache::TBlock& CByteCache::Load(int64_t index) {
    // Repeated access to the same block skips the scan.
    TBlock& last = m_blocks[static_cast<size_t>(m_last)];
    if (last.index == index) {
        last.used = ++m_clock;
        return last;
    }
    int victim = 0;
    for (int i = 0; i < kBlocks; ++i) {
        TBlock& b = m_blocks[static_cast<size_t>(i)];
        if (b.index == index) {
            b.used = ++m_clock;
            m_last = i;
            return b;
        }
        // Never-used blocks have a stamp of 0, so they are filled before any loaded block is
        // replaced.
        if (b.used < m_blocks[static_cast<size_t>(victim)].used) victim = i;
    }
    TBlock& b = m_blocks[static_cast<size_t>(victim)];
    if (!b.data) b.data.reset(new uint8_t[kBlockSize]);
    b.index = index;
    // fill is the number of bytes the source delivered, which is fewer than a block at its end.
    b.fill = m_source.ReadAt(index * static_cast<int64_t>(kBlockSize), b.data.get(), kBlockSize);
    b.used = ++m_clock;
    m_last = victim;
    return b;
}

std::pair<const uint8_t*, size_t> CByteCache::Span(int64_t pos) {
    if (pos < 0 || pos >= Size()) return {nullptr, 0};
    // Example: pos 70000 is in block 1 at offset 4464.
    const int64_t index = pos / static_cast<int64_t>(kBlockSize);
    const size_t offset = static_cast<size_t>(pos % static_cast<int64_t>(kBlockSize));
    TBlock& b = Load(index);
    // A block read before the file grew holds less than there is now.
    if (b.fill < kBlockSize &&
        index * static_cast<int64_t>(kBlockSize) + static_cast<int64_t>(b.fill) < Size())
        b.fill =
            m_source.ReadAt(index * static_cast<int64_t>(kBlockSize), b.data.get(), kBlockSize);
    if (offset >= b.fill) return {nullptr, 0};
    // Also clipped to the current size, in case the source shrank after the block was read.
    const size_t end = static_cast<size_t>(std::min<int64_t>(
        static_cast<int64_t>(b.fill), Size() - index * static_cast<int64_t>(kBlockSize)));
    if (offset >= end) return {nullptr, 0};
    return {b.data.get() + offset, end - offset};
}

std::pair<const uint8_t*, size_t> CByteCache::SpanBefore(int64_t pos) {
    if (pos <= 0) return {nullptr, 0};
    const int64_t last = pos - 1;
    const int64_t index = last / static_cast<int64_t>(kBlockSize);
    // Loads from the block's start so that the span reaches back to its first byte. For pos 65536,
    // last is 65535, the block is 0 and count is 65536.
    const auto span = Span(index * static_cast<int64_t>(kBlockSize));
    const size_t count = static_cast<size_t>(last % static_cast<int64_t>(kBlockSize)) + 1;
    if (span.second < count) return {nullptr, 0}; // the file shrank under us
    return {span.first, count};
}

size_t CByteCache::Read(int64_t pos, void* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        // Each span stops at a block boundary, so a read across blocks takes several turns, and an
        // empty span ends it.
        const auto span = Span(pos + static_cast<int64_t>(done));
        if (span.second == 0) break;
        const size_t take = std::min(span.second, n - done);
        std::memcpy(static_cast<uint8_t*>(out) + done, span.first, take);
        done += take;
    }
    return done;
}

int CByteCache::ByteAt(int64_t pos) {
    const auto span = Span(pos);
    return span.second ? span.first[0] : -1;
}

void CByteCache::Invalidate() {
    for (TBlock& b : m_blocks) {
        // The data buffers stay allocated; index -1 matches no block index that Span computes.
        b.index = -1;
        b.fill = 0;
        b.used = 0;
    }
}
