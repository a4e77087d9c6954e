#include "foundation/xz_filter.h"

#include <cstdint>
#include <cstring>

namespace {

// A stream that needs more memory than allowed is a plain decompression
// error; other failures name liblzma's status.
Estring XzErrorText(lzma_ret status) {
    if (status == LZMA_MEMLIMIT_ERROR || status == LZMA_MEM_ERROR) return "Decompression error";
    return Estring("XZ Decompression error ") + Estring::FromInteger(status);
}

} // namespace

CStreamReadFilterXz::CStreamReadFilterXz(IStreamRead* source, uint64_t memoryLimit)
    : CStreamReadFilterBase(source), m_memory(memoryLimit), m_stream(new lzma_stream) {
    std::memset(m_stream, 0, sizeof *m_stream);
    m_allocator.alloc = CDecoderMemory::AllocateFor;
    m_allocator.free = CDecoderMemory::FreeFor;
    m_allocator.opaque = &m_memory;
    m_stream->allocator = &m_allocator;
    // The decoder checks the dictionary a block header asks for against the
    // limit before it allocates anything; the allocator is the second guard.
    m_status = lzma_stream_decoder(m_stream, memoryLimit, LZMA_CONCATENATED);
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
