// Bytes that do not decode in a file's format are kept as characters of
// their own, so that decoding and encoding again gives the file back byte
// for byte: byte b becomes U+DC00 + b. Proper decoding never yields a
// surrogate, so these can be told apart from text; on screen they show as
// U+2302.
#pragma once

#include <cstdint>

inline constexpr char32_t kRawByteBase = 0xDC00;
inline constexpr char32_t kUndecodableGlyph = 0x2302;

constexpr char32_t RawByteChar(uint8_t b) {
    return kRawByteBase + b;
}
constexpr bool IsRawByteChar(char32_t c) {
    return c >= kRawByteBase && c <= kRawByteBase + 0xFF;
}
constexpr uint8_t RawByteValue(char32_t c) {
    return static_cast<uint8_t>(c - kRawByteBase);
}
// What a decoded character looks like on screen: raw bytes (and any other
// surrogate or value beyond Unicode) as U+2302, NUL as a blank.
constexpr char32_t DisplayChar(char32_t c) {
    if (c == 0) return U' ';
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return kUndecodableGlyph;
    return c;
}
