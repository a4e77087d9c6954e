#include "foundation/bzip2_filter.h"

#include <cstring>

CStreamReadFilterBZip2::CStreamReadFilterBZip2(IStreamRead* source)
    : CStreamReadFilterBase(source) {
    std::memset(&m_stream, 0, sizeof m_stream);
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
    const unsigned want = length > 0x40000000u ? 0x40000000u : static_cast<unsigned>(length);
    m_stream.next_out = static_cast<char*>(buffer);
    m_stream.avail_out = want;
    while (m_status == BZ_OK && m_stream.avail_out > 0) {
        const unsigned inBefore = m_stream.avail_in;
        const unsigned outBefore = m_stream.avail_out;
        m_status = BZ2_bzDecompress(&m_stream);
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
            BZ2_bzDecompressEnd(&m_stream);
            std::memset(&m_stream, 0, sizeof m_stream);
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
    return length > 0;
}
