// CTarBlockReader: 512-byte blocks out of a stream through a 64 KiB buffer,
// so a decompression filter is called once per buffer and not once per
// header. Skipping past the buffer is the stream's own Skip on a seekable
// source (a seek), and reading in buffer-sized steps on a filter, with the
// cancel request polled between steps.
#pragma once

#include "foundation/stream_read.h"

#include <cstdint>
#include <functional>
#include <memory>

class CTarBlockReader {
public:
    static constexpr size_t kBlock = 512;

    CTarBlockReader(IStreamRead& stream, bool seekable, std::function<bool()> cancel);

    // The next 512 bytes, or null at the end of the stream or on an error.
    const unsigned char* NextBlock();
    // Discards count bytes; false when the stream ends first or on cancel.
    [[nodiscard]] bool Skip(uint64_t count);
    bool Cancelled() const noexcept { return m_cancelled; }

private:
    bool Fill();

    static constexpr size_t kBufferSize = 65536;
    IStreamRead& m_stream;
    bool m_seekable;
    std::function<bool()> m_cancel;
    bool m_cancelled = false;
    bool m_ended = false;
    std::unique_ptr<unsigned char[]> m_buffer;
    size_t m_pos = 0;
    size_t m_fill = 0;
};
