// CStreamReadFilterBZip2: decompresses bzip2 through libbzip2. Streams that
// follow one another in the source decode as one (the decoder is started
// again after each end). Corrupt or truncated input gives a decompression
// error record ("Decompression error") and the filter stays failed.
#pragma once

#include "foundation/decoder_memory.h"
#include "foundation/stream_read.h"

#include <bzlib.h>

class CStreamReadFilterBZip2 : public CStreamReadFilterBase {
public:
    // The decoder allocates at most memoryLimit bytes (DecoderMemoryLimit()).
    explicit CStreamReadFilterBZip2(IStreamRead* source,
                                    uint64_t memoryLimit = DecoderMemoryLimit());
    ~CStreamReadFilterBZip2() override;
    CStreamReadFilterBZip2(const CStreamReadFilterBZip2&) = delete;
    CStreamReadFilterBZip2& operator=(const CStreamReadFilterBZip2&) = delete;

    bool Read(void* buffer, size_t& length) override;
    const CDecoderMemory& Memory() const { return m_memory; }

private:
    CDecoderMemory m_memory; // outlives the decoder state below
    bz_stream m_stream;
    int m_status;
    bool m_exhausted = false;
};
