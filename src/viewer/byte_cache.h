// A few 64 KiB blocks of a byte source kept in memory (least recently used
// goes), so that stepping over lines, drawing and syntax scans touch the file
// a block at a time whatever its size. Memory stays at kBlocks * kBlockSize.
#pragma once

#include "viewer/byte_source.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CByteCache {
public:
    static constexpr size_t kBlockSize = 65536;
    static constexpr int kBlocks = 32;

    explicit CByteCache(IByteSource& source) : m_source(source) {}

    IByteSource& Source() { return m_source; }
    int64_t Size() const { return m_source.Size(); }

    // The bytes from pos to the end of its block (fewer at the end of the
    // source); count 0 at or beyond the end.
    std::pair<const uint8_t*, size_t> Span(int64_t pos);
    // The bytes of pos's block before pos: data[count - 1] is the byte at
    // pos - 1; count 0 when pos is 0.
    std::pair<const uint8_t*, size_t> SpanBefore(int64_t pos);
    // Copies up to n bytes at pos; returns how many there were.
    size_t Read(int64_t pos, void* out, size_t n);
    // Byte at pos, -1 beyond the end.
    int ByteAt(int64_t pos);

    // Forget everything (the file changed).
    void Invalidate();

private:
    struct TBlock {
        int64_t index = -1;
        size_t fill = 0;
        uint64_t used = 0;
        std::unique_ptr<uint8_t[]> data; // kBlockSize bytes, not cleared
    };
    TBlock& Load(int64_t index);

    IByteSource& m_source;
    std::array<TBlock, kBlocks> m_blocks;
    uint64_t m_clock = 0;
    int m_last = 0;
};
