// CStreamReadFilterXz: decompresses xz through liblzma, with concatenated
// streams decoding as one. Each Read refills and decodes until some bytes
// come out; it delivers 0 bytes only at the end of the input. Corrupt or truncated input gives a
// decompression error record ("XZ Decompression error " and the liblzma
// status; a stream that needs more memory than allowed gives "Decompression
// error") and the filter stays failed.
#pragma once

#include "foundation/decoder_memory.h"
#include "foundation/stream_read.h"

#include <lzma.h>

class CStreamReadFilterXz : public CStreamReadFilterBase {
public:
    // The decoder allocates at most memoryLimit bytes (DecoderMemoryLimit()).
    explicit CStreamReadFilterXz(IStreamRead* source, uint64_t memoryLimit = DecoderMemoryLimit());
    ~CStreamReadFilterXz() override;
    CStreamReadFilterXz(const CStreamReadFilterXz&) = delete;
    CStreamReadFilterXz& operator=(const CStreamReadFilterXz&) = delete;

    bool Read(void* buffer, size_t& length) override;
    const CDecoderMemory& Memory() const { return m_memory; }

private:
    CDecoderMemory m_memory; // outlives the decoder state below
    lzma_allocator m_allocator{};
    lzma_stream* m_stream;
    lzma_ret m_status;
};
