/*
 * Wraps zlib's inflate as a read filter. The constructor routes zlib's allocations through a
 * CDecoderMemory, and Read refills compressed input from the source whenever inflate has used it
 * all. m_status carries zlib's last result across calls; once it is neither Z_OK nor Z_STREAM_END,
 * every later Read fails.
 */
#include "foundation/gzip_filter.h"

#include <cstring>

namespace {
// A 32 KiB window (15) plus 16 makes zlib accept only a gzip header.
constexpr int kGzipOnlyWindowBits = 15 + 16;
}

CStreamReadFilterGzip::CStreamReadFilterGzip(IStreamRead* source, uint64_t memoryLimit)
    : CStreamReadFilterBase(source), m_memory(memoryLimit) {
    std::memset(&m_stream, 0, sizeof m_stream);
    // The lambda adapts zlib's uInt counts to the size_t parameters of AllocateFor.
    m_stream.zalloc = [](voidpf opaque, uInt items, uInt size) -> voidpf {
        return CDecoderMemory::AllocateFor(opaque, items, size);
    };
    m_stream.zfree = CDecoderMemory::FreeFor;
    m_stream.opaque = &m_memory;
    m_status = inflateInit2(&m_stream, kGzipOnlyWindowBits);
}

CStreamReadFilterGzip::~CStreamReadFilterGzip() {
    inflateEnd(&m_stream);
}

bool CStreamReadFilterGzip::Read(void* buffer, size_t& length) {
    if (m_status == Z_STREAM_END) {
        length = 0;
        return false;
    }
    // zlib counts in uInt; a larger request is simply served in part.
    const uInt want = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    m_stream.next_out = static_cast<Bytef*>(buffer);
    m_stream.avail_out = want;
    while (m_status == Z_OK && m_stream.avail_out > 0) {
        m_status = inflate(&m_stream, Z_NO_FLUSH);
        if (m_status == Z_STREAM_END) break;
        if (m_stream.avail_in > 0) continue;
        const size_t got = RefillInput();
        if (got == 0) {
            m_stream.avail_in = 0;
            break;
        }
        m_stream.next_in = m_input;
        m_stream.avail_in = static_cast<uInt>(got);
        // inflate reports Z_BUF_ERROR when it stops for lack of input; with fresh input that is
        // not a failure, so the status is reset.
        m_status = Z_OK;
    }
    length = want - m_stream.avail_out;
    // At the end of the stream this call succeeds only if it produced bytes; the next call returns
    // false with length 0.
    if (m_status == Z_STREAM_END) return length > 0;
    if (m_status != Z_OK) {
        SetDecompressionError("Decompression error");
        return false;
    }
    return true;
}
