#include "foundation/xz_filter.h"

#include <cstdint>
#include <cstring>

namespace {
Estring XzErrorText(lzma_ret status) {
    return Estring("XZ Decompression error ") + Estring::FromInteger(status);
}
} // namespace

CStreamReadFilterXz::CStreamReadFilterXz(IStreamRead* source)
    : CStreamReadFilterBase(source), m_stream(new lzma_stream) {
    std::memset(m_stream, 0, sizeof *m_stream);
    m_status = lzma_stream_decoder(m_stream, UINT64_MAX, LZMA_CONCATENATED);
}

CStreamReadFilterXz::~CStreamReadFilterXz() {
    lzma_end(m_stream);
    delete m_stream;
}

bool CStreamReadFilterXz::Read(void* buffer, size_t& length) {
    const size_t want = length;
    length = 0;
    if (m_status == LZMA_STREAM_END) return false;
    if (m_status != LZMA_OK) {
        // A failed decoder is not called again; the first failure stays
        // the one reported.
        if (m_error.kind == TStreamError::kNone)
            SetDecompressionError(XzErrorText(m_status).Text());
        return false;
    }
    m_stream->next_out = static_cast<uint8_t*>(buffer);
    m_stream->avail_out = want;
    // One decoder call per block of input. A call that only ate headers or
    // the end of a block produces nothing, and a reader that took 0 bytes
    // for the end of the data (ReadLine does) would stop early: go on with
    // the next block until something comes out or the input is finished.
    for (;;) {
        lzma_action action = LZMA_RUN;
        if (m_stream->avail_in == 0) {
            m_stream->next_in = m_input;
            m_stream->avail_in = RefillInput();
            if (m_stream->avail_in == 0) action = LZMA_FINISH;
        }
        m_status = lzma_code(m_stream, action);
        if (m_status != LZMA_OK && m_status != LZMA_STREAM_END) {
            SetDecompressionError(XzErrorText(m_status).Text());
            return false;
        }
        length = want - m_stream->avail_out;
        if (length > 0 || want == 0 || m_status == LZMA_STREAM_END || action == LZMA_FINISH)
            return true;
    }
}
