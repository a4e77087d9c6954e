// CStreamReadFilterGzip: inflates the first gzip member of its source through
// zlib. Corrupt or truncated input gives a decompression error record
// ("Decompression error") and the filter stays failed.
#pragma once

#include "foundation/decoder_memory.h"
#include "foundation/stream_read.h"

#include <zlib.h>

class CStreamReadFilterGzip : public CStreamReadFilterBase {
public:
    // The decoder allocates at most memoryLimit bytes (DecoderMemoryLimit()).
    explicit CStreamReadFilterGzip(IStreamRead* source,
                                   uint64_t memoryLimit = DecoderMemoryLimit());
    ~CStreamReadFilterGzip() override;
    CStreamReadFilterGzip(const CStreamReadFilterGzip&) = delete;
    CStreamReadFilterGzip& operator=(const CStreamReadFilterGzip&) = delete;

    bool Read(void* buffer, size_t& length) override;
    const CDecoderMemory& Memory() const { return m_memory; }

private:
    CDecoderMemory m_memory; // outlives the decoder state below
    z_stream m_stream;
    int m_status;
};
