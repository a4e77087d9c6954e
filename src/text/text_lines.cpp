/*
 * Reads text files line by line and writes them back. The constructor samples the start of the
 * file, resolves the encoding and skips any mark through textStart. After that, ReadLine or the
 * faster ReadUtf8Line take lines out of a growing byte buffer, which Fill refills after dropping
 * the bytes already consumed. ReadLine decodes one unit at a time, with bulk runs for single-byte
 * text. ReadUtf8Line finds the line end with SSE2 or a byte loop and decodes only lines that hold
 * non-ASCII bytes. Both record the terminator through NoteLineEnd, and the writer puts the mark
 * only before its first line.
 */
#include "text/text_lines.h"

#include "text/format_detect.h"
#include "text/raw_bytes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::string_view TerminatorBytes(LineEnd end) {
    switch (end) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::Nul:
        // The length 1 is given so that the view holds the NUL byte instead of being empty.
        return std::string_view("\0", 1);
    case LineEnd::Mixed:
    case LineEnd::None:
    case LineEnd::Unknown:
        return {};
    }
    return {};
}

namespace {

// The number of bytes asked of the file per read, and also the extra read-ahead that ReadUtf8Line
// requests when a line is not yet buffered whole.
constexpr size_t kReadBlock = 65536;

// How many bytes at p are plain ASCII: no line end (LF, CR, NUL) and no
// byte of a longer sequence. Eight bytes at a time while it can.
size_t PlainRun(const uint8_t* p, size_t n) {
    // hasZero is nonzero exactly when some byte of v is zero. XOR with a repeated LF or CR turns
    // the matching bytes into zeros, and w & kHigh catches bytes of 0x80 and above. On any hit the
    // word loop stops and the byte loop finds the exact byte, so "abcdefg\n" gives 7.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if ((w & kHigh) | hasZero(w) | hasZero(w ^ (kOnes * '\n')) | hasZero(w ^ (kOnes * '\r')))
            break;
    }
    for (; i < n; ++i) {
        const uint8_t b = p[i];
        if (b >= 0x80 || b == '\n' || b == '\r' || b == 0) break;
    }
    return i;
}

// Where the first line end (LF, CR or NUL) is at p, or n; *high is set
// when a byte of a longer sequence comes before it.
size_t FindLineEnd(const uint8_t* p, size_t n, bool* high) {
    size_t i = 0;
    bool seen = false;
#if defined(__SSE2__)
    // Sixteen bytes are compared at once against LF, CR and NUL, and movemask gives one bit per
    // byte with the first byte in the lowest bit.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i ends = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, nul));
        const unsigned endBits = static_cast<unsigned>(_mm_movemask_epi8(ends));
        const unsigned highBits = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (endBits != 0) {
            // The lowest set bit is the first line end in the block, and only the high bytes below
            // it count. For an end at byte 5 the mask is 0x1F, so a high byte at 9 is ignored.
            const unsigned at = static_cast<unsigned>(__builtin_ctz(endBits));
            if (highBits & ((1u << at) - 1)) seen = true;
            *high = seen;
            return i + at;
        }
        // With no line end in the block, any high byte in it comes before the eventual end.
        if (highBits) seen = true;
    }
#endif
    // This loop handles the tail of the input, and the whole input where SSE2 is not available.
    for (; i < n; ++i) {
        const uint8_t b = p[i];
        if (b == '\n' || b == '\r' || b == 0) break;
        if (b >= 0x80) seen = true;
    }
    *high = seen;
    return i;
}

} // namespace

// Sixteen at a time through the compiler's vector types (SIMD where the
// machine has it).
void WidenBytes(const uint8_t* __restrict from, size_t n, char32_t* __restrict to) {
    // convertvector widens each of the 16 byte lanes by value into a 32-bit lane, so one 64-byte
    // store writes 16 characters.
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    typedef uint32_t Chars16 __attribute__((vector_size(64)));
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        Bytes16 bytes;
        std::memcpy(&bytes, from + k, sizeof bytes);
        const Chars16 chars = __builtin_convertvector(bytes, Chars16);
        std::memcpy(to + k, &chars, sizeof chars);
    }
    for (; k < n; ++k)
        to[k] = from[k];
}

CTextLineReader::CTextLineReader(StdFile& file, const TTextEncoding& wanted) : m_file(file) {
    // Enough bytes are read for detection before anything is decoded. textStart receives the
    // offset where the text begins after any mark.
    Fill(kDetectSampleSize);
    size_t textStart = 0;
    const TTextEncoding encoding = ResolveEncoding(m_buffer.data(), m_fill, wanted, &textStart);
    m_decoder = CTextDecoder(encoding);
    // min keeps the position within the buffered bytes.
    m_pos = std::min(textStart, m_fill);
    // Only UTF-8 takes the fast path of ReadUtf8Line.
    m_plainBytes = encoding.format == TextFormat::Utf8;
}

CTextLineReader::LineKind CTextLineReader::ReadUtf8Line(std::string_view& ascii,
                                                        std::u32string& text, LineEnd& end,
                                                        bool* clean) {
    if (!m_plainBytes) return LineKind::NotRead;
    // Read ahead only when the buffered bytes end inside the line; a line
    // of up to a read block is then found whole. A CR needs the byte after
    // it (a CR LF) in the buffer too.
    size_t avail = Available();
    const uint8_t* p = m_buffer.data() + m_pos;
    bool high = false;
    size_t at = FindLineEnd(p, avail, &high);
    // More bytes are needed when no line end is buffered, or when a CR is the last buffered byte
    // and its possible LF can't be checked yet.
    if (at >= avail || (at + 1 >= avail && p[at] == '\r')) {
        if (m_eof) return LineKind::NotRead;
        // Fill may move the bytes to the front of the buffer, so p must be recomputed afterwards.
        Fill(avail + kReadBlock);
        avail = Available();
        p = m_buffer.data() + m_pos;
        at = FindLineEnd(p, avail, &high);
        // A line still not complete is longer than the read-ahead, or it ends the file without a
        // terminator; ReadLine must handle it.
        if (at >= avail || (at + 1 >= avail && p[at] == '\r')) return LineKind::NotRead;
    }
    size_t length = at + 1;
    if (p[at] == '\n')
        end = LineEnd::Lf;
    else if (p[at] == 0)
        end = LineEnd::Nul;
    else if (p[at + 1] == '\n') {
        end = LineEnd::CrLf;
        ++length;
    } else
        end = LineEnd::Cr;
    LineKind kind = LineKind::Ascii;
    if (!high) {
        // The view points into m_buffer, which the next Fill may move, so it is valid only until
        // the next call.
        ascii = {reinterpret_cast<const char*>(p), at};
    } else {
        kind = LineKind::Decoded;
        text.clear();
        if (clean) *clean = true;
        DecodeUtf8(p, at, text, clean);
    }
    // length includes the terminator, which is two bytes for CR LF.
    m_pos += length;
    NoteLineEnd(end);
    return kind;
}

void CTextLineReader::DecodeUtf8(const uint8_t* p, size_t n, std::u32string& text, bool* clean) {
    size_t i = 0;
    while (i < n) {
        const size_t run = PlainRun(p + i, n - i);
        if (run > 0) {
            const size_t old = text.size();
            text.resize(old + run);
            WidenBytes(p + i, run, text.data() + old);
            i += run;
            continue;
        }
        // Two- and three-byte sequences of the common scripts inline; the
        // rest (longer, invalid, surrogates) as the decoder decides.
        const uint8_t b = p[i];
        // Leads C2 to DF take one continuation byte; C0 and C1 would be overlong, so they go to
        // the decoder. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            text.push_back(static_cast<char32_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
            continue;
        }
        // E0 and ED are left to the decoder because their second byte has a narrower valid range.
        // Example: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
        if (((b >= 0xE1 && b <= 0xEC) || b >= 0xEE) && b <= 0xEF && i + 2 < n &&
            (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
            text.push_back(static_cast<char32_t>(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                                 (p[i + 2] & 0x3F)));
            i += 3;
            continue;
        }
        // Step consumes s.length bytes and yields s.count characters; s.clean false marks a raw
        // byte result, which is counted as undecodable.
        const TDecodeStep s = m_decoder.Step(p + i, n - i);
        text.append(s.chars, s.count);
        if (!s.clean) {
            ++m_undecodable;
            if (clean) *clean = false;
        }
        i += s.length;
    }
}

void CTextLineReader::NoteLineEnd(LineEnd end) {
    // None means the last line had no terminator and ended the file.
    m_lastTerminated = end != LineEnd::None;
    if (m_lastTerminated) {
        // The first terminator sets the mode, and any later different one makes it Mixed. No line
        // end is itself Mixed, so Mixed then stays.
        if (m_mode == LineEnd::Unknown)
            m_mode = end;
        else if (m_mode != end)
            m_mode = LineEnd::Mixed;
    }
    m_anyLine = true;
}

void CTextLineReader::Fill(size_t want) {
    // Nothing is done when enough bytes are buffered, or after the end of the file or an error.
    if (Available() >= want || m_eof) return;
    if (m_pos > 0) {
        // Consumed bytes are dropped, so the buffer grows only by unread data. Any pointer into
        // the buffer is stale after this.
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, Available());
        m_fill -= m_pos;
        m_pos = 0;
    }
    while (m_fill < want && !m_eof) {
        // Makes room for a full read block past the fill.
        if (m_buffer.size() < m_fill + kReadBlock) m_buffer.resize(m_fill + kReadBlock);
        size_t got = 0;
        const int rc = m_file.Read(m_buffer.data() + m_fill, kReadBlock, got);
        m_fill += got;
        // A successful read of zero bytes counts as the end, so the loop can't spin forever.
        if (rc == StdFile::kEndOfFile || (rc == 0 && got == 0)) {
            m_eof = true;
        } else if (rc != 0) {
            // An error also stops reading; the buffered bytes are still returned as lines before
            // ReadLine gives false.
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
    // Eight bytes cover a CR LF pair at the widest unit of 4.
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
        // A partial unit at the end of the file skips the line-end test and goes to the decoder.
        if (avail >= unit) {
            const uint32_t u = m_decoder.UnitAt(p);
            // Units are compared after the byte order is applied, so 0A 00 in UTF-16LE is 10.
            if (u == 10 || u == 13 || u == 0) {
                m_pos += unit;
                end = u == 10 ? LineEnd::Lf : u == 0 ? LineEnd::Nul : LineEnd::Cr;
                if (u == 13) {
                    // Makes sure the unit after a CR is buffered, so a CR LF split across two
                    // reads still counts as one terminator.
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
    // A last line without a terminator leaves end as None.
    NoteLineEnd(end);
    return true;
}

size_t CTextLineReader::TakeRun(const uint8_t* p, size_t n, std::u32string& text, bool* clean) {
    // With a table, each byte other than a line end maps to one character, so the run goes to the
    // next line end. Bytes the table maps to raw byte characters count as undecodable.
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
    // Without a table only ASCII bytes are taken, and a high byte ends the run so the decoder can
    // read its sequence.
    const size_t run = PlainRun(p, n);
    if (run == 0) return 0;
    const size_t old = text.size();
    text.resize(old + run);
    WidenBytes(p, run, text.data() + old);
    return run;
}

LineEnd CTextLineReader::FileLineEnd() const {
    // Gives Lf only once lines were read, the end was reached and the buffer is drained, with no
    // terminator seen at all.
    if (m_mode == LineEnd::Unknown && m_anyLine && m_eof && Available() == 0) return LineEnd::Lf;
    return m_mode;
}

int CTextLineWriter::WriteLine(std::u32string_view text, LineEnd end) {
    std::string bytes;
    // The mark is written only before the first line and only when bom is set, and m_started is
    // set even without a mark.
    if (!m_started && m_encoding.bom) bytes = ByteOrderMark(m_encoding.format);
    m_started = true;
    bytes += EncodeText(text, m_encoding);
    // The terminator is encoded in the file's format like the text, so LF becomes two bytes in
    // UTF-16.
    bytes += EncodeTerminator(TerminatorBytes(end), m_encoding);
    return m_file.Write(bytes.data(), bytes.size());
}
