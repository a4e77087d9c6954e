// CStreamReadFilterGzip: inflates the first gzip member of its source through
// zlib. Corrupt or truncated input gives a decompression error record
// ("Decompression error") and the filter stays failed.
#pragma once

#include "foundation/stream_read.h"

#include <zlib.h>

class CStreamReadFilterGzip : public CStreamReadFilterBase {
public:
    explicit CStreamReadFilterGzip(IStreamRead* source);
    ~CStreamReadFilterGzip() override;
    CStreamReadFilterGzip(const CStreamReadFilterGzip&) = delete;
    CStreamReadFilterGzip& operator=(const CStreamReadFilterGzip&) = delete;

    bool Read(void* buffer, size_t& length) override;

private:
    z_stream m_stream;
    int m_status;
};
