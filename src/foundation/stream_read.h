// Sequential byte-stream readers: the interface every reader offers, and the
// two bases that keep the last-error record and build ReadExact, Skip and
// ReadLine on top of the one primitive Read. Sources read a file; filters
// read another stream (never owned: the builder of a stack destroys the
// filter before its source) and hand out decompressed bytes. A reader that
// failed stays failed; the error record tells why.
#pragma once

#include "foundation/estring.h"

#include <cstddef>
#include <cstdint>

struct TStreamError {
    static constexpr uint32_t kNone = 0;
    static constexpr uint32_t kFile = 1;
    static constexpr uint32_t kDecompression = 2;

    uint32_t kind = kNone;
    int32_t code = 0; // errno or the file object's code for kFile, 0 otherwise
    Estring message;  // the file's name for kFile, the text for kDecompression
};

class IStreamRead {
public:
    virtual ~IStreamRead() = default;
    // Up to length bytes; length becomes the number delivered.
    [[nodiscard]] virtual bool Read(void* buffer, size_t& length) = 0;
    // Exactly length bytes, or false.
    [[nodiscard]] virtual bool ReadExact(void* buffer, size_t length) = 0;
    [[nodiscard]] virtual bool Skip(uint64_t count) = 0;
    // One line without CRs and its LF; false at the end of the stream.
    [[nodiscard]] virtual bool ReadLine(Estring& line) = 0;
    virtual const TStreamError& GetError() const = 0;
};

namespace stream_detail {
bool ReadExact(IStreamRead& stream, void* buffer, size_t length);
bool SkipByReading(IStreamRead& stream, uint64_t count);
bool ReadLine(IStreamRead& stream, Estring& line);
} // namespace stream_detail

class CStreamReadBase : public IStreamRead {
public:
    bool ReadExact(void* buffer, size_t length) override {
        return stream_detail::ReadExact(*this, buffer, length);
    }
    bool Skip(uint64_t count) override { return stream_detail::SkipByReading(*this, count); }
    bool ReadLine(Estring& line) override { return stream_detail::ReadLine(*this, line); }
    const TStreamError& GetError() const override { return m_error; }

protected:
    TStreamError m_error;
};

class IStreamReadFilter : public IStreamRead {
public:
    virtual void SetSource(IStreamRead* source) = 0;
};

class CStreamReadFilterBase : public IStreamReadFilter {
public:
    explicit CStreamReadFilterBase(IStreamRead* source) : m_source(source) {}

    bool ReadExact(void* buffer, size_t length) override {
        return stream_detail::ReadExact(*this, buffer, length);
    }
    bool Skip(uint64_t count) override { return stream_detail::SkipByReading(*this, count); }
    bool ReadLine(Estring& line) override { return stream_detail::ReadLine(*this, line); }
    const TStreamError& GetError() const override { return m_error; }
    void SetSource(IStreamRead* source) override { m_source = source; }

protected:
    static constexpr size_t kInputSize = 16384;

    // Fills the input buffer from the source; the count delivered, 0 when
    // the source is dry or failed.
    size_t RefillInput();
    void SetDecompressionError(const char* message);

    TStreamError m_error;
    IStreamRead* m_source;
    unsigned char m_input[kInputSize];
};
