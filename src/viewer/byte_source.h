// What the viewer reads: bytes by position, never the whole file. A source
// reports its size and delivers up to n bytes at a position (fewer at its
// end or after a read error). CMemorySource holds its bytes in memory (tests,
// and the contents of streams and pseudo files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IByteSource {
public:
    virtual ~IByteSource() = default;
    virtual int64_t Size() const = 0;
    virtual size_t ReadAt(int64_t pos, void* buffer, size_t n) = 0;
};

class CMemorySource : public IByteSource {
public:
    explicit CMemorySource(std::string bytes = {}) : m_bytes(std::move(bytes)) {}
    int64_t Size() const override { return static_cast<int64_t>(m_bytes.size()); }
    size_t ReadAt(int64_t pos, void* buffer, size_t n) override;
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};
