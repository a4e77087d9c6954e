/*
 * Hands out 512-byte blocks from a buffer refilled from the stream; m_pos is the first unread byte
 * and m_fill the end of valid data. Fill keeps the unread tail before reading more. Skip takes
 * bytes from the buffer first, then either calls the stream's Skip or reads and drops buffers.
 */
#include "archives/tar_block_reader.h"

#include <cstring>

CTarBlockReader::CTarBlockReader(IStreamRead& stream, bool seekable, std::function<bool()> cancel)
    : m_stream(stream), m_seekable(seekable), m_cancel(std::move(cancel)),
      m_buffer(new unsigned char[kBufferSize]) {}

bool CTarBlockReader::Fill() {
    // Keep the unread tail, then top the buffer up.
    const size_t left = m_fill - m_pos;
    if (left > 0 && m_pos > 0) std::memmove(m_buffer.get(), m_buffer.get() + m_pos, left);
    m_pos = 0;
    m_fill = left;
    // Reading stops once at least one block is present. A failed or empty read sets m_ended, after
    // which the stream is never read again.
    while (!m_ended && m_fill < kBufferSize) {
        size_t length = kBufferSize - m_fill;
        if (!m_stream.Read(m_buffer.get() + m_fill, length) || length == 0) {
            m_ended = true;
            break;
        }
        m_fill += length;
        if (m_fill >= kBlock) break;
    }
    return m_fill - m_pos >= kBlock;
}

const unsigned char* CTarBlockReader::NextBlock() {
    if (m_fill - m_pos < kBlock && !Fill()) return nullptr;
    const unsigned char* block = m_buffer.get() + m_pos;
    m_pos += kBlock;
    return block;
}

bool CTarBlockReader::Skip(uint64_t count) {
    const size_t buffered = m_fill - m_pos;
    if (count <= buffered) {
        m_pos += size_t(count);
        return true;
    }
    count -= buffered;
    // The buffered part has been counted against count, so the buffer is emptied before the rest
    // is skipped.
    m_pos = m_fill = 0;
    if (m_seekable) return m_stream.Skip(count);
    while (count > 0) {
        if (m_cancel && m_cancel()) {
            m_cancelled = true;
            return false;
        }
        if (!Fill()) {
            // Fewer than a block left: whatever remains is all there is.
            if (m_fill - m_pos >= count) {
                m_pos += size_t(count);
                return true;
            }
            return false;
        }
        // Takes whichever is smaller, the buffered bytes or what remains of count.
        const size_t take = m_fill - m_pos < count ? m_fill - m_pos : size_t(count);
        m_pos += take;
        count -= take;
    }
    return true;
}
