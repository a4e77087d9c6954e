#include "text/text_lines.h"

#include "text/format_detect.h"
#include "text/raw_bytes.h"

#include <algorithm>
#include <cstring>

std::string_view TerminatorBytes(LineEnd end) {
    switch (end) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::Nul:
        return std::string_view("\0", 1);
    case LineEnd::Mixed:
    case LineEnd::None:
    case LineEnd::Unknown:
        return {};
    }
    return {};
}

namespace {
constexpr size_t kReadBlock = 65536;
}

CTextLineReader::CTextLineReader(StdFile& file, const TTextEncoding& wanted) : m_file(file) {
    Fill(kDetectSampleSize);
    size_t textStart = 0;
    const TTextEncoding encoding = ResolveEncoding(m_buffer.data(), m_fill, wanted, &textStart);
    m_decoder = CTextDecoder(encoding);
    m_pos = std::min(textStart, m_fill);
}

void CTextLineReader::Fill(size_t want) {
    if (Available() >= want || m_eof) return;
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, Available());
        m_fill -= m_pos;
        m_pos = 0;
    }
    while (m_fill < want && !m_eof) {
        if (m_buffer.size() < m_fill + kReadBlock) m_buffer.resize(m_fill + kReadBlock);
        size_t got = 0;
        const int rc = m_file.Read(m_buffer.data() + m_fill, kReadBlock, got);
        m_fill += got;
        if (rc == StdFile::kEndOfFile || (rc == 0 && got == 0)) {
            m_eof = true;
        } else if (rc != 0) {
            m_error = rc;
            m_eof = true;
        }
    }
}

bool CTextLineReader::ReadLine(std::u32string& text, LineEnd& end, bool* clean) {
    text.clear();
    end = LineEnd::None;
    if (clean) *clean = true;
    const size_t unit = static_cast<size_t>(m_decoder.UnitWidth());
    Fill(8);
    if (Available() == 0) return false;
    for (;;) {
        Fill(8);
        const size_t avail = Available();
        if (avail == 0) break;
        const uint8_t* p = m_buffer.data() + m_pos;
        if (unit == 1) {
            // The common case in bulk: a run of bytes that are neither line
            // ends nor the start of a sequence.
            const size_t run = TakeRun(p, avail, text, clean);
            if (run > 0) {
                m_pos += run;
                continue;
            }
        }
        if (avail >= unit) {
            const uint32_t u = m_decoder.UnitAt(p);
            if (u == 10 || u == 13 || u == 0) {
                m_pos += unit;
                end = u == 10 ? LineEnd::Lf : u == 0 ? LineEnd::Nul : LineEnd::Cr;
                if (u == 13) {
                    Fill(unit);
                    if (Available() >= unit && m_decoder.UnitAt(m_buffer.data() + m_pos) == 10) {
                        m_pos += unit;
                        end = LineEnd::CrLf;
                    }
                }
                break;
            }
        }
        const TDecodeStep s = m_decoder.Step(p, avail);
        text.append(s.chars, s.count);
        if (!s.clean) {
            ++m_undecodable;
            if (clean) *clean = false;
        }
        m_pos += s.length;
    }
    m_lastTerminated = end != LineEnd::None;
    if (m_lastTerminated) {
        if (m_mode == LineEnd::Unknown)
            m_mode = end;
        else if (m_mode != end)
            m_mode = LineEnd::Mixed;
    }
    m_anyLine = true;
    return true;
}

size_t CTextLineReader::TakeRun(const uint8_t* p, size_t n, std::u32string& text, bool* clean) {
    const CCodePageTable* table = m_decoder.Table();
    size_t i = 0;
    if (table) {
        for (; i < n; ++i) {
            const uint8_t b = p[i];
            if (b == '\n' || b == '\r' || b == 0) break;
            const char32_t c = table->ToWide(b);
            if (IsRawByteChar(c)) {
                ++m_undecodable;
                if (clean) *clean = false;
            }
            text.push_back(c);
        }
        return i;
    }
    if (m_decoder.Encoding().format == TextFormat::CodePage) return 0; // no table: step by step
    for (; i < n; ++i) {
        const uint8_t b = p[i];
        if (b >= 0x80 || b == '\n' || b == '\r' || b == 0) break;
    }
    const size_t old = text.size();
    text.resize(old + i);
    for (size_t k = 0; k < i; ++k)
        text[old + k] = p[k];
    return i;
}

LineEnd CTextLineReader::FileLineEnd() const {
    if (m_mode == LineEnd::Unknown && m_anyLine && m_eof && Available() == 0) return LineEnd::Lf;
    return m_mode;
}

int CTextLineWriter::WriteLine(std::u32string_view text, LineEnd end) {
    std::string bytes;
    if (!m_started && m_encoding.bom) bytes = ByteOrderMark(m_encoding.format);
    m_started = true;
    bytes += EncodeText(text, m_encoding);
    bytes += EncodeTerminator(TerminatorBytes(end), m_encoding);
    return m_file.Write(bytes.data(), bytes.size());
}
