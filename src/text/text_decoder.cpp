/*
 * Turns bytes into characters one step at a time, and characters back into bytes, for UTF-8,
 * UTF-16 and UTF-32 in either byte order and for single-byte code pages. Step dispatches on the
 * format to a per-format decoder that returns the characters made and the bytes consumed; Decode
 * loops over Step and counts the steps that were not clean. Malformed input comes out as raw byte
 * characters, one per byte, and EncodeChar writes each of those back as its byte before any format
 * handling. EncodeText and EncodeTerminator build on EncodeChar and PutUnit.
 */
#include "text/text_decoder.h"

#include "text/raw_bytes.h"

namespace {

TDecodeStep Raw(const uint8_t* p, size_t n) {
    TDecodeStep s;
    // One raw character per byte, so count equals length. The callers pass at most four bytes.
    s.count = static_cast<uint8_t>(n);
    s.length = static_cast<uint8_t>(n);
    s.clean = false;
    for (size_t i = 0; i < n; ++i)
        s.chars[i] = RawByteChar(p[i]);
    return s;
}

TDecodeStep One(char32_t c, int length) {
    TDecodeStep s;
    s.chars[0] = c;
    s.count = 1;
    s.length = static_cast<uint8_t>(length);
    return s;
}

bool Continuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

CTextDecoder::CTextDecoder(const TTextEncoding& encoding)
    : m_encoding(encoding), m_format(encoding.format), m_unit(::UnitWidth(encoding.format)),
      m_big(IsBigEndian(encoding.format)) {
    // Detect decodes as UTF-8, but m_unit and m_big were already taken from the original format.
    if (m_format == TextFormat::Detect) m_format = TextFormat::Utf8;
    // The table can be null; Step then decodes ASCII and makes every other byte raw.
    if (m_format == TextFormat::CodePage) m_table = CCodePageTable::Get(encoding.codePage);
}

uint32_t CTextDecoder::UnitAt(const uint8_t* p) const {
    switch (m_unit) {
    case 4:
        // Bytes 01 02 03 04 give 0x01020304 big-endian and 0x04030201 little-endian.
        return m_big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                     : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    case 2:
        return m_big ? (uint32_t(p[0]) << 8 | p[1]) : (uint32_t(p[1]) << 8 | p[0]);
    default:
        return p[0];
    }
}

TDecodeStep CTextDecoder::Step(const uint8_t* p, size_t n) const {
    switch (m_format) {
    case TextFormat::Utf32LE:
    case TextFormat::Utf32BE:
        return StepUtf32(p, n);
    case TextFormat::Utf16LE:
    case TextFormat::Utf16BE:
        return StepUtf16(p, n);
    case TextFormat::CodePage:
        if (m_table) {
            const char32_t c = m_table->ToWide(p[0]);
            TDecodeStep s = One(c, 1);
            // A byte the table maps to a raw byte character is counted as undecodable.
            s.clean = !IsRawByteChar(c);
            return s;
        }
        return p[0] < 0x80 ? One(p[0], 1) : Raw(p, 1);
    case TextFormat::Utf8:
    case TextFormat::Detect:
        return StepUtf8(p, n);
    }
    return Raw(p, 1);
}

TDecodeStep CTextDecoder::StepUtf8(const uint8_t* p, size_t n) const {
    const uint8_t b = p[0];
    if (b < 0x80) return One(b, 1);
    int follow;
    char32_t c;
    // Only the second byte's range is narrowed. After E0 it must be A0..BF to rule out overlong
    // forms, and after ED it stops at 9F. After F0 it must start at 90, and after F4 it stops at
    // 8F. C0, C1, F5..FF and lone continuation bytes fall through to Raw.
    uint8_t lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        follow = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        follow = 2;
        c = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        follow = 3;
        c = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F; // nothing beyond U+10FFFF
    } else {
        return Raw(p, 1);
    }
    // When the data ends too soon, only the lead byte is made raw; the following bytes become raw
    // in later steps.
    if (n <= static_cast<size_t>(follow)) return Raw(p, 1);
    if (p[1] < lo || p[1] > hi) return Raw(p, 1);
    for (int k = 1; k <= follow; ++k) {
        // Only the lead byte is consumed, so the next step starts again at the offending byte.
        if (!Continuation(p[k])) return Raw(p, 1);
        // For E2 82 AC: c starts at 2, becomes 0x82, then 0x20AC.
        c = (c << 6) | (p[k] & 0x3F);
    }
    return One(c, follow + 1);
}

TDecodeStep CTextDecoder::StepUtf16(const uint8_t* p, size_t n) const {
    // An odd trailing byte becomes raw.
    if (n < 2) return Raw(p, n);
    const uint32_t u = UnitAt(p);
    if (u < 0xD800 || u > 0xDFFF) return One(u, 2);
    if (u <= 0xDBFF && n >= 4) {
        const uint32_t low = UnitAt(p + 2);
        if (low >= 0xDC00 && low <= 0xDFFF)
            return One(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), 4);
    }
    return Raw(p, 2); // a lone surrogate
}

TDecodeStep CTextDecoder::StepUtf32(const uint8_t* p, size_t n) const {
    if (n < 4) return Raw(p, n);
    const uint32_t u = UnitAt(p);
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return Raw(p, 4);
    return One(u, 4);
}

size_t CTextDecoder::Decode(const uint8_t* p, size_t n, std::u32string& out) const {
    size_t bad = 0;
    size_t i = 0;
    while (i < n) {
        const TDecodeStep s = Step(p + i, n - i);
        // Output is appended; out is not cleared first.
        out.append(s.chars, s.count);
        if (!s.clean) ++bad;
        i += s.length;
    }
    return bad;
}

namespace {

void PutUnit(uint32_t u, int width, bool big, std::string& out) {
    for (int i = 0; i < width; ++i) {
        // The value 0x20AC at width 2 gives 20 AC big-endian and AC 20 little-endian.
        const int shift = big ? 8 * (width - 1 - i) : 8 * i;
        out.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
}

void PutUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

void EncodeChar(char32_t c, const TTextEncoding& encoding, std::string& out) {
    // Raw byte characters are checked first, so even in UTF-16 or UTF-32 they come back as exactly
    // one byte.
    if (IsRawByteChar(c)) {
        out.push_back(static_cast<char>(RawByteValue(c)));
        return;
    }
    // Other surrogates and values beyond Unicode are no text in any format.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    const bool big = IsBigEndian(encoding.format);
    switch (encoding.format) {
    case TextFormat::Utf32LE:
    case TextFormat::Utf32BE:
        PutUnit(c, 4, big, out);
        return;
    case TextFormat::Utf16LE:
    case TextFormat::Utf16BE:
        if (c >= 0x10000) {
            // For U+1F600 the offset is 0xF600, giving the high unit D83D and the low unit DC00 +
            // 0x200 = DE00.
            PutUnit(0xD800 + ((c - 0x10000) >> 10), 2, big, out);
            PutUnit(0xDC00 + ((c - 0x10000) & 0x3FF), 2, big, out);
        } else {
            PutUnit(c, 2, big, out);
        }
        return;
    case TextFormat::CodePage: {
        const CCodePageTable* table = CCodePageTable::Get(encoding.codePage);
        // Without a table only ASCII maps directly; every other character goes through
        // WideToBytes.
        const int b = table ? table->FromWide(c) : (c < 0x80 ? static_cast<int>(c) : -1);
        if (b >= 0) {
            out.push_back(static_cast<char>(b));
            return;
        }
        const wchar_t one[2] = {static_cast<wchar_t>(c), 0};
        const Estring bytes = WideToBytes(Westring(one), encoding.codePage);
        if (bytes.IsEmpty())
            out.push_back('?');
        else
            out.append(bytes.Text(), static_cast<size_t>(bytes.Length()));
        return;
    }
    case TextFormat::Utf8:
    case TextFormat::Detect:
        PutUtf8(c, out);
        return;
    }
}

std::string EncodeText(std::u32string_view text, const TTextEncoding& encoding) {
    std::string out;
    // The reservation assumes one byte per character; multi-byte output just grows the string.
    out.reserve(text.size());
    for (char32_t c : text)
        EncodeChar(c, encoding, out);
    return out;
}

std::string EncodeTerminator(std::string_view terminator, const TTextEncoding& encoding) {
    std::string out;
    for (char b : terminator)
        PutUnit(static_cast<uint8_t>(b), UnitWidth(encoding.format), IsBigEndian(encoding.format),
                out);
    return out;
}
