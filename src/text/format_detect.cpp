/*
 * Works out which text format a byte sample is in. A byte order mark is checked first and wins
 * outright. Without a mark, a format the caller chose is used as it is. Otherwise a UTF-8 test
 * runs, then a UTF-32 test and then a UTF-16 test, each over both byte orders. ResolveEncoding
 * wraps DetectFormat: it merges the result into the caller's wanted encoding and fills in a
 * default code page number.
 */
#include "text/format_detect.h"

#include <cstring>

namespace {

// The UTF-8 and UTF-32 tests stop after this many bytes; the UTF-16 test reads the whole sample it
// is given.
constexpr size_t kTestLimit = 32768;

// The marks in the order they are tried: UTF-32 LE before UTF-16 LE, whose
// mark is its prefix.
constexpr TextFormat kMarkOrder[] = {TextFormat::Utf32LE, TextFormat::Utf32BE, TextFormat::Utf16LE,
                                     TextFormat::Utf16BE, TextFormat::Utf8};

// Plain means only bytes 1 to 127 were seen, which includes an empty sample. Utf8 means at least
// one well-formed multi-byte sequence and nothing else. NotUtf8 means something broke the pattern.
enum class Utf8Verdict { Plain, Utf8, NotUtf8 };

Utf8Verdict TestUtf8(const uint8_t* p, size_t size) {
    bool multi = false;
    size_t i = 0;
    while (i < size && i < kTestLimit) {
        const uint8_t b = p[i];
        int follow;
        if (b >= 1 && b <= 127) {
            ++i;
            continue;
        }
        // The top bits of the lead byte give the number of continuation bytes: 110xxxxx one,
        // 1110xxxx two, 11110xxx three.
        if ((b & 0xE0) == 0xC0)
            follow = 1;
        else if ((b & 0xF0) == 0xE0)
            follow = 2;
        else if ((b & 0xF8) == 0xF0)
            follow = 3;
        else
            return Utf8Verdict::NotUtf8; // 0, a stray continuation, F8-FF
        // A sequence cut off by the end of the sample counts as not UTF-8; with E2 82 as the last
        // two bytes, i is size-2 and i+2 >= size.
        if (i + static_cast<size_t>(follow) >= size) return Utf8Verdict::NotUtf8;
        for (int k = 1; k <= follow; ++k)
            if ((p[i + static_cast<size_t>(k)] & 0xC0) != 0x80) return Utf8Verdict::NotUtf8;
        multi = true;
        i += static_cast<size_t>(follow) + 1;
    }
    return multi ? Utf8Verdict::Utf8 : Utf8Verdict::Plain;
}

struct TOrder {
    bool possible = true;
    bool confirmed = false;
};

uint32_t Unit32(const uint8_t* p, bool big) {
    return big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

// The confirmed order; *found false when neither is.
TextFormat TestUtf32(const uint8_t* p, size_t size, bool* found) {
    TOrder order[2]; // little, big
    // Only whole four-byte units are read, and a trailing partial unit is ignored.
    for (size_t i = 0; i + 4 <= size && i <= kTestLimit - 4; i += 4) {
        for (int o = 0; o < 2; ++o) {
            if (!order[o].possible) continue;
            const uint32_t v = Unit32(p + i, o == 1);
            // One value above the Unicode maximum rules a byte order out for good, even after it
            // was confirmed. For example, bytes 20 00 00 00 give 32 little-endian, which confirms
            // that order, and 0x20000000 big-endian, which rules that order out.
            if (v > 0x10FFFF)
                order[o].possible = false;
            else if (v == 32 || v == 10)
                order[o].confirmed = true;
        }
    }
    *found = true;
    if (order[0].possible && order[0].confirmed) return TextFormat::Utf32LE;
    if (order[1].possible && order[1].confirmed) return TextFormat::Utf32BE;
    *found = false;
    return TextFormat::Detect;
}

bool Implausible16(uint32_t u) {
    struct TRange {
        uint32_t from, to;
    };
    static constexpr TRange kRanges[] = {
        {0xE000, 0xF8FF}, {0x07FB, 0x0900}, {0x1A20, 0x1AFF}, {0x1C80, 0x1CFF}, {0x2B55, 0x2BFF},
        {0xA698, 0xA6FF}, {0xA78D, 0xA7FA}, {0xA960, 0xA9FF}, {0xAA60, 0xABFF}, {0xD7A4, 0xD7FF},
    };
    // A zero unit, or a unit inside any listed range, counts against the byte order being tested.
    if (u == 0) return true;
    for (const TRange& r : kRanges)
        if (u >= r.from && u <= r.to) return true;
    return false;
}

TextFormat TestUtf16(const uint8_t* p, size_t size, bool* found) {
    struct TState : TOrder {
        bool highPending = false;
        bool space = false;
        bool lineFeed = false;
    } order[2];
    for (size_t i = 0; i + 2 <= size; i += 2) {
        for (int o = 0; o < 2; ++o) {
            TState& s = order[o];
            if (!s.possible) continue;
            const uint32_t u =
                o == 1 ? (uint32_t(p[i]) << 8 | p[i + 1]) : (uint32_t(p[i + 1]) << 8 | p[i]);
            const bool high = u >= 0xD800 && u <= 0xDBFF;
            const bool low = u >= 0xDC00 && u <= 0xDFFF;
            // A low surrogate is accepted only right after a high one, and a high one must be
            // followed by a low one. Either break, or an implausible unit, rules the byte order
            // out.
            if (s.highPending != low || Implausible16(u)) {
                s.possible = false;
                continue;
            }
            s.highPending = high;
            if (u == 32) s.space = true;
            if (u == 10) s.lineFeed = true;
            // Confirmation needs both a space and a line feed somewhere in the sample, in either
            // order.
            if (s.space && s.lineFeed) s.confirmed = true;
        }
    }
    *found = true;
    if (order[0].possible && order[0].confirmed) return TextFormat::Utf16LE;
    if (order[1].possible && order[1].confirmed) return TextFormat::Utf16BE;
    *found = false;
    return TextFormat::Detect;
}

} // namespace

TDetection DetectFormat(const uint8_t* sample, size_t size, TextFormat chosen) {
    TDetection result;
    for (TextFormat f : kMarkOrder) {
        const std::string mark = ByteOrderMark(f);
        if (size >= mark.size() && std::memcmp(sample, mark.data(), mark.size()) == 0) {
            result.format = f;
            result.bom = true;
            result.textStart = mark.size();
            return result;
        }
    }
    if (chosen != TextFormat::Detect) {
        result.format = chosen;
        return result;
    }
    const Utf8Verdict utf8 = TestUtf8(sample, size);
    // Well-formed multi-byte UTF-8 wins at once; a Plain or NotUtf8 verdict still lets the wide
    // tests decide.
    if (utf8 == Utf8Verdict::Utf8) {
        result.format = TextFormat::Utf8;
        return result;
    }
    bool found = false;
    TextFormat f = TestUtf32(sample, size, &found);
    if (!found) f = TestUtf16(sample, size, &found);
    if (found)
        result.format = f;
    else
        result.format = utf8 == Utf8Verdict::NotUtf8 ? TextFormat::CodePage : TextFormat::Utf8;
    return result;
}

TTextEncoding ResolveEncoding(const uint8_t* sample, size_t size, const TTextEncoding& wanted,
                              size_t* textStart) {
    const TDetection d = DetectFormat(sample, size, wanted.format);
    TTextEncoding result = wanted;
    result.format = d.format;
    // A chosen format keeps its mark setting for writing; a mark read wins.
    result.bom = d.bom || (wanted.format != TextFormat::Detect && wanted.bom);
    // A code page number of zero or less is replaced, whether the code page was chosen or
    // detected.
    if (result.format == TextFormat::CodePage && result.codePage <= 0)
        result.codePage = DefaultTextCodePage();
    if (textStart) *textStart = d.textStart;
    return result;
}
