// CStreamReadFilterXz: decompresses xz through liblzma, with concatenated
// streams decoding as one. Each Read refills and decodes until some bytes
// come out; it delivers 0 bytes only at the end of the input. Corrupt or truncated input gives a
// decompression error record ("XZ Decompression error " and the liblzma
// status) and the filter stays failed.
#pragma once

#include "foundation/stream_read.h"

#include <lzma.h>

class CStreamReadFilterXz : public CStreamReadFilterBase {
public:
    explicit CStreamReadFilterXz(IStreamRead* source);
    ~CStreamReadFilterXz() override;
    CStreamReadFilterXz(const CStreamReadFilterXz&) = delete;
    CStreamReadFilterXz& operator=(const CStreamReadFilterXz&) = delete;

    bool Read(void* buffer, size_t& length) override;

private:
    lzma_stream* m_stream;
    lzma_ret m_status;
};
