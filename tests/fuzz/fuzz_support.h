// Shared pieces of the fuzz targets: a stream over the fuzzer's bytes, and a
// scratch directory (on tmpfs when there is one) for targets that must go
// through real files.
#pragma once

#include "foundation/stream_read.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// Reads the input a few bytes at a time (as a pipe would), which exercises
// the refill paths of the decoders.
class CFuzzSource : public CStreamReadBase {
public:
    CFuzzSource(const uint8_t* data, size_t size, size_t piece = 4096)
        : m_data(data), m_size(size), m_piece(piece ? piece : 1) {}
    bool Read(void* buffer, size_t& length) override {
        size_t n = length < m_piece ? length : m_piece;
        if (n > m_size - m_at) n = m_size - m_at;
        if (n) std::memcpy(buffer, m_data + m_at, n);
        m_at += n;
        length = n;
        return n > 0;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_piece;
    size_t m_at = 0;
};

// A directory of this process for files the target writes; made once.
const std::string& FuzzScratchDirectory();
// Writes bytes to a file in the scratch directory; its path.
std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size);
std::string ReadScratchFile(const std::string& path);
// The input as a read-only stream (fmemopen); null for empty input.
std::FILE* OpenInput(const uint8_t* data, size_t size);
