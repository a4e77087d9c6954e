/*
 * Finds a prepared text in a byte source. Prepare turns the text into exact bytes, case-folded
 * bytes with a 256-entry fold table, or characters compared after decoding, and for the byte forms
 * it picks a guard byte to scan for. Find and FindEach read the source in pieces of kPiece bytes
 * plus m_maxLength more, so a hit that starts near a piece's end is still whole in the buffer.
 * ScanPiece reports hits through a visit callback whose result says where scanning resumes, or,
 * when negative, that it stops. Prepare must succeed first, because the scans depend on its mode,
 * tables and lengths.
 */
#include "viewer/text_search.h"

#include "foundation/case_table.h"
#include "text/code_page.h"
#include "text/raw_bytes.h"
#include "text/text_decoder.h"
#include "text/word_chars.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Hits must start inside a piece of this many bytes; the buffer also holds up to m_maxLength bytes
// beyond it.
constexpr int64_t kPiece = 1 << 20;

// Case-blind decoded searches upper-case both the text and the decoded file characters through
// this, so they compare equal.
char32_t Upper(char32_t c) {
    return static_cast<char32_t>(CaseUpper(static_cast<wchar_t>(c)));
}

// Returns -1 for any other character, and ParseHexBytes treats that character as a separator.
int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
}

// How common a byte is in text, roughly (higher: more common), for
// choosing the byte of the text to scan for: the rarer, the fewer false
// starts.
int Commonness(uint8_t b) {
    static const char kByFrequency[] = " etaoinsrhldcumfpgwybvkxjqz";
    // The score comes from the table's order: a letter at index i scores 200 - 4i, less 60 for a
    // capital, so ' ' is 200, 'e' is 196 and 'E' is 136. The b test keeps NUL out, because strchr
    // would match the string's terminator.
    if (const char* p = std::strchr(kByFrequency, b >= 'A' && b <= 'Z' ? b + 32 : b); p && b)
        return 200 - static_cast<int>(p - kByFrequency) * 4 - (b >= 'A' && b <= 'Z' ? 60 : 0);
    if (b == '\n' || b == '\r' || b == '\t') return 120;
    if (b >= '0' && b <= '9') return 90;
    if (b < 0x80) return 60;
    return 30;
}

// The first of [p, p + n) that is a or b, or null.
const uint8_t* FindEither(const uint8_t* p, size_t n, uint8_t a, uint8_t b) {
    size_t i = 0;
#if defined(__SSE2__)
    // SSE2 compares 16 bytes at a time against both values.
    const __m128i va = _mm_set1_epi8(static_cast<char>(a));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
        // The mask's lowest set bit is the first matching byte of the block.
        if (hits) return p + i + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    // Handles the bytes left after the last whole block, or every byte when SSE2 is absent.
    for (; i < n; ++i)
        if (p[i] == a || p[i] == b) return p + i;
    return nullptr;
}

// Room for one piece of the source, not cleared before it is read into
// (the read fills what is used).
class CPieceBuffer {
public:
    // Reads [start, end) of the source; how much came is Size().
    void Read(IByteSource& source, int64_t start, int64_t end) {
        const size_t want = static_cast<size_t>(end - start);
        // The buffer only grows, so a reused buffer reads further pieces without reallocating.
        if (want > m_capacity) {
            m_data.reset(new uint8_t[want]);
            m_capacity = want;
        }
        // The source may return fewer bytes than wanted near its end, and callers go by Size().
        m_size = source.ReadAt(start, m_data.get(), want);
    }
    const uint8_t* Data() const { return m_data.get(); }
    size_t Size() const { return m_size; }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_capacity = 0;
    size_t m_size = 0;
};

} // namespace

// Each run of hex digits is a group, and any other character ends it. For example, "A BC1" gives
// 0A, then 0B and C1, because an odd group's first digit stands alone.
std::string ParseHexBytes(std::u32string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && HexDigit(text[j]) >= 0)
            ++j;
        if (j == i) {
            ++i; // a separator
            continue;
        }
        size_t k = i;
        if ((j - i) % 2 == 1) out.push_back(static_cast<char>(HexDigit(text[k++])));
        for (; k < j; k += 2)
            out.push_back(static_cast<char>(HexDigit(text[k]) * 16 + HexDigit(text[k + 1])));
        i = j;
    }
    return out;
}

bool CTextSearch::Prepare(std::u32string_view text, const TTextEncoding& encoding,
                          const TSearchOptions& options, int64_t textStart) {
    if (!PrepareText(text, encoding, options, textStart)) return false;
    // Decoded searches have no guard and compare characters instead.
    if (m_mode != Mode::Decoded) ChooseGuard();
    return true;
}

void CTextSearch::ChooseGuard() {
    // The rarest byte of the text; scanning for it (and only then
    // comparing the rest) is what makes the search fast.
    const size_t k = m_bytes.size();
    m_guard = 0;
    // Ties go to the later byte because of <=, and m_guard is an index into the needle, so scans
    // look for the guard at that offset inside each candidate.
    for (size_t j = 1; j < k; ++j)
        if (Commonness(static_cast<uint8_t>(m_bytes[j])) <=
            Commonness(static_cast<uint8_t>(m_bytes[m_guard])))
            m_guard = j;
    const uint8_t g = static_cast<uint8_t>(m_bytes[m_guard]);
    m_guardCount = 0;
    if (m_mode == Mode::Bytes) {
        m_guardBytes[0] = m_guardBytes[1] = g;
        m_guardCount = 1;
        return;
    }
    // Case-blind: every byte that folds to the guard's folded value.
    for (int b = 0; b < 256; ++b) {
        if (m_fold[b] != g) continue;
        if (m_guardCount == 2) {
            m_guardCount = 0; // more than two: scan byte by byte
            return;
        }
        m_guardBytes[m_guardCount++] = static_cast<uint8_t>(b);
    }
    // Repeating the one byte makes ScanPiece use memchr.
    if (m_guardCount == 1) m_guardBytes[1] = m_guardBytes[0];
}

bool CTextSearch::PrepareText(std::u32string_view text, const TTextEncoding& encoding,
                              const TSearchOptions& options, int64_t textStart) {
    m_encoding = encoding;
    // Undetected text is searched as UTF-8.
    if (m_encoding.format == TextFormat::Detect) m_encoding.format = TextFormat::Utf8;
    m_options = options;
    m_textStart = textStart;
    m_unit = UnitWidth(m_encoding.format);
    m_bytes.clear();
    m_chars.clear();
    m_cancelled = false;
    if (text.empty()) return false;
    if (options.hexBytes) {
        // A hex search compares raw bytes, so whole-word matching is turned off.
        m_options.wholeWord = false;
        m_mode = Mode::Bytes;
        m_bytes = ParseHexBytes(text);
        m_maxLength = static_cast<int64_t>(m_bytes.size());
        return !m_bytes.empty();
    }
    if (m_encoding.format == TextFormat::CodePage) {
        const CCodePageTable* table = CCodePageTable::Get(m_encoding.codePage);
        for (char32_t c : text) {
            // Without a table, only ASCII characters map, each to its own value.
            const int b = table ? table->FromWide(c) : (c < 0x80 ? static_cast<int>(c) : -1);
            // Returning false makes Prepare report that there is nothing to search for.
            if (b < 0) return false; // the code page cannot hold it: nowhere in the file
            m_bytes.push_back(static_cast<char>(b));
        }
        m_mode = options.caseSensitive ? Mode::Bytes : Mode::FoldedBytes;
        // The fold table is filled even for case-sensitive searches, and there it goes unused,
        // because Bytes mode always has one guard byte.
        for (int b = 0; b < 256; ++b) {
            uint8_t f = static_cast<uint8_t>(b);
            if (table)
                f = table->FoldCase(f);
            else if (b >= 'a' && b <= 'z')
                f = static_cast<uint8_t>(b - 32);
            m_fold[b] = f;
        }
        if (m_mode == Mode::FoldedBytes)
            for (char& c : m_bytes)
                c = static_cast<char>(m_fold[static_cast<uint8_t>(c)]);
        m_maxLength = static_cast<int64_t>(m_bytes.size());
        return true;
    }
    if (m_encoding.format == TextFormat::Utf8 && options.caseSensitive) {
        m_mode = Mode::Bytes;
        m_bytes = EncodeText(text, m_encoding);
        m_maxLength = static_cast<int64_t>(m_bytes.size());
        return true;
    }
    // Multi-byte UTF-8 bytes are all 0x80 or above and fold to themselves, so they can never equal
    // the needle's ASCII bytes.
    if (m_encoding.format == TextFormat::Utf8 &&
        std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; })) {
        // ASCII letters fold byte by byte: no decoding needed.
        m_mode = Mode::FoldedBytes;
        for (int b = 0; b < 256; ++b)
            m_fold[b] = static_cast<uint8_t>(b >= 'a' && b <= 'z' ? b - 32 : b);
        for (char32_t c : text)
            m_bytes.push_back(static_cast<char>(m_fold[c]));
        m_maxLength = static_cast<int64_t>(m_bytes.size());
        return true;
    }
    m_mode = Mode::Decoded;
    m_chars = text;
    if (!options.caseSensitive)
        for (char32_t& c : m_chars)
            c = Upper(c);
    // Used as the byte span a hit may reach; four bytes per character is the most any of the
    // formats takes for one character.
    m_maxLength = static_cast<int64_t>(m_chars.size()) * 4;
    return true;
}

char32_t CTextSearch::CharAt(IByteSource& source, int64_t pos) const {
    uint8_t b[4];
    const size_t n = source.ReadAt(pos, b, sizeof b);
    if (n == 0) return 0;
    const TDecodeStep s = CTextDecoder(m_encoding).Step(b, n);
    // A byte that does not decode cleanly stands for itself through RawByteChar; at the source's
    // end the result is 0.
    return s.clean ? s.chars[0] : RawByteChar(b[0]);
}

char32_t CTextSearch::CharBefore(IByteSource& source, int64_t pos) const {
    const CTextDecoder decoder(m_encoding);
    // Tries 1, 2, 3 and then 4 bytes back for UTF-8, 2 and 4 for UTF-16, and 4 for UTF-32, taking
    // the first that decodes cleanly to exactly that length. It never reads before the text start.
    for (int k = m_unit; k <= 4; k += m_unit) {
        if (pos - k < m_textStart) break;
        uint8_t b[4];
        if (source.ReadAt(pos - k, b, static_cast<size_t>(k)) < static_cast<size_t>(k)) break;
        const TDecodeStep s = decoder.Step(b, static_cast<size_t>(k));
        if (s.clean && s.length == k) return s.chars[0];
    }
    return 0;
}

bool CTextSearch::WholeWordAt(IByteSource& source, int64_t start, int64_t end) const {
    if (!m_options.wholeWord) return true;
    return !IsTextWordChar(CharBefore(source, start)) && !IsTextWordChar(CharAt(source, end));
}

void CTextSearch::ScanPiece(IByteSource& source, const uint8_t* buf, size_t n, int64_t base,
                            int64_t lo, int64_t hi, const TVisit& visit) const {
    if (m_mode == Mode::Bytes || m_mode == Mode::FoldedBytes) {
        const size_t k = m_bytes.size();
        // A piece shorter than the needle cannot hold a hit.
        if (n < k) return;
        const size_t first = static_cast<size_t>(lo - base);
        // Capping stop at n - k + 1 keeps every candidate's k bytes inside buf, whatever hi is.
        const size_t stop = std::min(static_cast<size_t>(hi - base), n - k + 1);
        const uint8_t* needle = reinterpret_cast<const uint8_t*>(m_bytes.data());
        size_t i = first;
        const size_t g = m_guard;
        while (i < stop) {
            size_t at;
            if (m_guardCount > 0) {
                // Candidates are where the guard byte stands; then the rest.
                const uint8_t* q =
                    m_guardBytes[0] == m_guardBytes[1]
                        ? static_cast<const uint8_t*>(
                              std::memchr(buf + i + g, m_guardBytes[0], stop - i))
                        : FindEither(buf + i + g, stop - i, m_guardBytes[0], m_guardBytes[1]);
                if (!q) break;
                // The guard was found g bytes into the candidate, so the candidate starts g bytes
                // earlier.
                at = static_cast<size_t>(q - buf) - g;
                bool same;
                if (m_mode == Mode::Bytes) {
                    same = std::memcmp(buf + at, needle, k) == 0;
                } else {
                    size_t j = 0;
                    while (j < k && m_fold[buf[at + j]] == needle[j])
                        ++j;
                    same = j == k;
                }
                if (!same) {
                    // A mismatch resumes one byte after the candidate, so overlapping candidates
                    // are still tried.
                    i = at + 1;
                    continue;
                }
            } else {
                // Used only in FoldedBytes mode when more than two bytes fold to the guard: the
                // first byte is found through the fold table, and then the rest is compared.
                at = i;
                while (at < stop && m_fold[buf[at]] != needle[0])
                    ++at;
                if (at < stop) {
                    size_t j = 1;
                    while (j < k && m_fold[buf[at + j]] == needle[j])
                        ++j;
                    if (j < k) {
                        i = at + 1;
                        continue;
                    }
                }
            }
            if (at >= stop) break;
            const int64_t pos = base + static_cast<int64_t>(at);
            int64_t next = pos + 1;
            if (WholeWordAt(source, pos, pos + static_cast<int64_t>(k))) {
                next = visit(pos, static_cast<int64_t>(k));
                // A negative result from visit ends the scan.
                if (next < 0) return;
            }
            // The scan always moves forward; a visit that returns the hit's end stops hits from
            // overlapping.
            i = static_cast<size_t>(std::max(next, pos + 1) - base);
        }
        return;
    }
    // Decoded: characters with the byte offset of each (and of the end).
    const CTextDecoder decoder(m_encoding);
    std::u32string chars;
    std::vector<int64_t> offsets;
    chars.reserve(n / static_cast<size_t>(m_unit));
    offsets.reserve(n / static_cast<size_t>(m_unit) + 1);
    // Starts at a unit boundary counted from the text start. For unit 2, textStart 2 and base 5, i
    // is (2 - 1) % 2 = 1, which is byte 6.
    size_t i = static_cast<size_t>((m_unit - (base - m_textStart) % m_unit) % m_unit);
    const bool utf8 = m_encoding.format == TextFormat::Utf8;
    while (i < n) {
        // ASCII in UTF-8 bypasses the decoder, and a-z is upper-cased inline.
        if (utf8 && buf[i] < 0x80) {
            const char32_t c = buf[i];
            chars.push_back(m_options.caseSensitive || c < U'a' || c > U'z' ? c : c - 32);
            offsets.push_back(base + static_cast<int64_t>(i));
            ++i;
            continue;
        }
        const TDecodeStep s = decoder.Step(buf + i, n - i);
        for (int c = 0; c < s.count; ++c) {
            chars.push_back(m_options.caseSensitive ? s.chars[c] : Upper(s.chars[c]));
            // When one step yields several characters, the c-th one gets offset i + c.
            offsets.push_back(base + static_cast<int64_t>(i) + (s.count > 1 ? c : 0));
        }
        i += s.length;
    }
    // The extra entry is the end offset, so offsets[at + size] gives a hit's end even for a hit at
    // the last character.
    offsets.push_back(base + static_cast<int64_t>(i));
    size_t from = 0;
    int64_t allowed = lo;
    while (from < chars.size()) {
        const size_t at = std::u32string_view(chars).find(m_chars, from);
        if (at == std::u32string_view::npos) break;
        const int64_t pos = offsets[at];
        // Matches are in increasing order, so the first one at or past hi ends the scan.
        if (pos >= hi) break;
        // allowed skips hits before lo and, after a visit, hits before the position it returned.
        if (pos >= allowed) {
            const int64_t end = offsets[at + m_chars.size()];
            if (WholeWordAt(source, pos, end)) {
                const int64_t next = visit(pos, end - pos);
                if (next < 0) return;
                allowed = next;
            }
        }
        from = at + 1;
    }
}

int64_t CTextSearch::SearchPiece(IByteSource& source, const uint8_t* buf, size_t n, int64_t base,
                                 int64_t lo, int64_t hi, bool last, int64_t* length) const {
    int64_t found = -1;
    ScanPiece(source, buf, n, base, lo, hi, [&](int64_t pos, int64_t len) -> int64_t {
        found = pos;
        *length = len;
        // Returning -1 stops at the first hit. With last, scanning goes on from pos + 1, so found
        // ends up holding the last hit in the range.
        return last ? pos + 1 : -1;
    });
    return found;
}

void CTextSearch::FindEach(IByteSource& source, int64_t from,
                           const std::function<bool(const TSearchHit&)>& hit,
                           const std::function<bool()>& cancelled) const {
    m_cancelled = false;
    const int64_t size = source.Size();
    // Nothing was prepared, or Prepare failed.
    if (m_maxLength <= 0) return;
    CPieceBuffer buf;
    int64_t pos = std::max(from, m_textStart);
    while (pos < size) {
        const int64_t pieceEnd = std::min(size, pos + kPiece);
        // Reads up to m_maxLength bytes past the piece, so hits that start inside it can be
        // checked whole.
        buf.Read(source, pos, std::min(size, pieceEnd + m_maxLength));
        if (buf.Size() == 0) break;
        bool stopped = false;
        int64_t next = pos;
        ScanPiece(source, buf.Data(), buf.Size(), pos, pos, pieceEnd,
                  [&](int64_t at, int64_t length) -> int64_t {
                      // A false return from hit stops the whole search and leaves m_cancelled
                      // false.
                      if (!hit(TSearchHit{at, length})) {
                          stopped = true;
                          return -1;
                      }
                      next = at + length;
                      return next;
                  });
        if (stopped) return;
        // A hit may reach past the piece: the next piece starts after it.
        pos = std::max(pieceEnd, next);
        // Cancellation is asked only when more remains to scan, so a finished search is never
        // marked cancelled.
        if (cancelled && pos < size && cancelled()) {
            m_cancelled = true;
            return;
        }
    }
}

TSearchHit CTextSearch::Find(IByteSource& source, int64_t from,
                             const std::function<bool()>& cancelled) const {
    m_cancelled = false;
    TSearchHit hit;
    const int64_t size = source.Size();
    if (m_maxLength <= 0) return hit;
    CPieceBuffer buf;
    auto readPiece = [&](int64_t start, int64_t end) { buf.Read(source, start, end); };
    if (!m_options.reverse) {
        int64_t pos = std::max(from, m_textStart);
        while (pos < size) {
            const int64_t pieceEnd = std::min(size, pos + kPiece);
            readPiece(pos, std::min(size, pieceEnd + m_maxLength));
            if (buf.Size() == 0) break;
            int64_t length = 0;
            const int64_t at =
                SearchPiece(source, buf.Data(), buf.Size(), pos, pos, pieceEnd, false, &length);
            if (at >= 0) return {at, length};
            // Only starts in [pos, pieceEnd) were searched, so the next piece begins exactly at
            // pieceEnd.
            pos = pieceEnd;
            if (cancelled && pos < size && cancelled()) {
                m_cancelled = true;
                break;
            }
        }
        return hit;
    }
    // end is exclusive, so from + 1 lets a hit that starts exactly at from count; it is capped at
    // the size.
    int64_t end = std::min(size, from + 1);
    while (end > m_textStart) {
        // Pieces step back from end, and each piece keeps only its last hit.
        const int64_t start = std::max(m_textStart, end - kPiece);
        // The bytes read reach past end, so a hit that starts just before end is complete, while
        // SearchPiece keeps starts inside [start, end).
        readPiece(start, std::min(size, end + m_maxLength));
        int64_t length = 0;
        const int64_t at =
            SearchPiece(source, buf.Data(), buf.Size(), start, start, end, true, &length);
        if (at >= 0) return {at, length};
        end = start;
        if (cancelled && end > m_textStart && cancelled()) {
            m_cancelled = true;
            break;
        }
    }
    return hit;
}
