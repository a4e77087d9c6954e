/*
 * Feeds compressed bytes from the base filter's input into libbzip2 and hands out the decoded
 * bytes. The decoder restarts after each stream end while input remains. Allocations go through
 * CDecoderMemory, so the limit given to the constructor bounds them. Status is kept between reads:
 * a negative one makes every later read fail, and BZ_STREAM_END after the last stream makes later
 * reads return nothing.
 */
#include "foundation/bzip2_filter.h"

#include <cstring>

namespace {

// Zeroed, with the counting allocator; the block size in the stream's header
// decides what the decoder takes (at most about 3.6 MB).
void Prepare(bz_stream& stream, CDecoderMemory& memory) {
    std::memset(&stream, 0, sizeof stream);
    stream.bzalloc = [](void* opaque, int count, int size) -> void* {
        // Negative values would wrap to huge sizes as size_t, so they are refused.
        if (count < 0 || size < 0) return nullptr;
        return CDecoderMemory::AllocateFor(opaque, static_cast<size_t>(count),
                                           static_cast<size_t>(size));
    };
    stream.bzfree = CDecoderMemory::FreeFor;
    stream.opaque = &memory;
}

} // namespace

CStreamReadFilterBZip2::CStreamReadFilterBZip2(IStreamRead* source, uint64_t memoryLimit)
    : CStreamReadFilterBase(source), m_memory(memoryLimit) {
    Prepare(m_stream, m_memory);
    // A failed init leaves a negative status, which makes every Read fail.
    m_status = BZ2_bzDecompressInit(&m_stream, 0, 0);
}

CStreamReadFilterBZip2::~CStreamReadFilterBZip2() {
    BZ2_bzDecompressEnd(&m_stream);
}

bool CStreamReadFilterBZip2::Read(void* buffer, size_t& length) {
    if (m_status < 0) {
        length = 0;
        return false;
    }
    // avail_out is an unsigned int, so each call is capped at 1 GiB; a larger request gets a
    // shorter length back.
    const unsigned want = length > 0x40000000u ? 0x40000000u : static_cast<unsigned>(length);
    m_stream.next_out = static_cast<char*>(buffer);
    m_stream.avail_out = want;
    while (m_status == BZ_OK && m_stream.avail_out > 0) {
        const unsigned inBefore = m_stream.avail_in;
        const unsigned outBefore = m_stream.avail_out;
        m_status = BZ2_bzDecompress(&m_stream);
        // Progress is measured before refilling, so a stall means the decoder did nothing with the
        // input it had.
        const bool progress = m_stream.avail_in != inBefore || m_stream.avail_out != outBefore;
        if (m_stream.avail_in == 0 && !m_exhausted) {
            const size_t got = RefillInput();
            if (got == 0) {
                m_exhausted = true;
            } else {
                m_stream.next_in = reinterpret_cast<char*>(m_input);
                m_stream.avail_in = static_cast<unsigned>(got);
            }
        }
        if (m_status == BZ_STREAM_END) {
            if (m_stream.avail_in == 0 && m_exhausted) break;
            // Another stream follows: start the decoder again on the
            // pending input.
            char* pendingIn = m_stream.next_in;
            const unsigned pendingCount = m_stream.avail_in;
            char* out = m_stream.next_out;
            const unsigned outLeft = m_stream.avail_out;
            // Ending and preparing the stream zeroes it, so the pending input and output pointers
            // are saved above and put back after.
            BZ2_bzDecompressEnd(&m_stream);
            Prepare(m_stream, m_memory);
            m_status = BZ2_bzDecompressInit(&m_stream, 0, 0);
            m_stream.next_in = pendingIn;
            m_stream.avail_in = pendingCount;
            m_stream.next_out = out;
            m_stream.avail_out = outLeft;
        } else if (m_status == BZ_OK && !progress && m_stream.avail_in == 0 && m_exhausted) {
            // The source ended inside a stream: the data is truncated, and
            // the decoder would wait for input forever.
            m_status = BZ_UNEXPECTED_EOF;
        }
    }
    length = want - m_stream.avail_out;
    if (m_status < 0) {
        SetDecompressionError("Decompression error");
        return false;
    }
    // At the clean end nothing more is produced and false is returned. Later calls return false
    // too, since the status stays BZ_STREAM_END.
    return length > 0;
}
