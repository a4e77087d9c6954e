/*
 * Builds exact reads, skipping and line reading on a reader's single Read call, and gives the
 * filter base its input refill and decompression error record.
 */
#include "foundation/stream_read.h"

#include <string>

namespace stream_detail {

bool ReadExact(IStreamRead& stream, void* buffer, size_t length) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        size_t got = length;
        if (!stream.Read(out, got)) return false;
        if (got > length) return false; // a reader that claims more than it was given is broken
        out += got;
        length -= got;
    }
    return true;
}

bool SkipByReading(IStreamRead& stream, uint64_t count) {
    unsigned char scratch[4096];
    while (count > 0) {
        size_t got = count < sizeof scratch ? static_cast<size_t>(count) : sizeof scratch;
        if (!stream.Read(scratch, got)) return false;
        // Subtracting at most count keeps the unsigned counter from wrapping.
        count -= got < count ? got : count;
    }
    return true;
}

bool ReadLine(IStreamRead& stream, Estring& line) {
    std::string text;
    text.reserve(4096);
    bool any = false;
    for (;;) {
        char c = 0;
        size_t got = 1;
        // One byte per Read; a failure or an empty read ends the line.
        if (!stream.Read(&c, got) || got == 0) break;
        any = true;
        if (c == '\n') break;
        // CR is dropped anywhere in the line, not only before LF.
        if (c != '\r') text.push_back(c);
    }
    line = Estring(text.data(), static_cast<int>(text.size()));
    // True whenever a byte was consumed, so an empty line still returns true.
    return any;
}

} // namespace stream_detail

size_t CStreamReadFilterBase::RefillInput() {
    if (!m_source) return 0;
    size_t got = kInputSize;
    // A count above the buffer size counts as a failure.
    if (!m_source->Read(m_input, got) || got > kInputSize) return 0;
    return got;
}

void CStreamReadFilterBase::SetDecompressionError(const char* message) {
    m_error.kind = TStreamError::kDecompression;
    m_error.code = 0;
    m_error.message = message;
}
