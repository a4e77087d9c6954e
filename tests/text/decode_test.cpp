// Decoding and encoding in every format: what the characters are, what
// counts as undecodable, and that encoding the decoded text always gives
// the bytes back.
#include "text/raw_bytes.h"
#include "text/text_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

// The code page number is 0 for the Unicode formats and is only compared by the CodePage cases;
// the last field is false throughout this file, so no case here writes or expects a mark.
constexpr TTextEncoding kUtf8{TextFormat::Utf8, 0, false};
constexpr TTextEncoding kUtf16LE{TextFormat::Utf16LE, 0, false};
constexpr TTextEncoding kUtf16BE{TextFormat::Utf16BE, 0, false};
constexpr TTextEncoding kUtf32LE{TextFormat::Utf32LE, 0, false};
constexpr TTextEncoding kUtf32BE{TextFormat::Utf32BE, 0, false};
constexpr TTextEncoding kCp1252{TextFormat::CodePage, 1252, false};
constexpr TTextEncoding kCp866{TextFormat::CodePage, 866, false};
constexpr TTextEncoding kKoi8{TextFormat::CodePage, 20866, false};
// A page number with no table: the Table case expects ASCII to still decode while any other byte
// comes back as a raw-byte character, and CodePageTable::Get returns null for it.
constexpr TTextEncoding kNoSuchPage{TextFormat::CodePage, 99999, false};

// The characters land in out, and the return value of CTextDecoder::Decode is the count of
// undecodable sequences, stored through bad only when bad is non-null.
std::u32string Decode(const std::string& bytes, const TTextEncoding& e, size_t* bad = nullptr) {
    std::u32string out;
    const size_t n =
        CTextDecoder(e).Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
    if (bad) *bad = n;
    return out;
}

// The character a decoder emits for a byte it cannot decode; the tables use it so an expected
// string shows exactly which input bytes stayed raw.
constexpr char32_t R(uint8_t b) {
    return RawByteChar(b);
}

struct TDecodeCase {
    const char* name;
    TTextEncoding encoding;
    std::string bytes;
    std::u32string chars;
    // In the UTF-8 cases each raw byte counts once, so the encoded surrogate counts 3. A bad
    // UTF-16 or UTF-32 unit counts once however many raw characters it yields: 'utf32 too big'
    // gives four raw characters and a count of 1.
    size_t undecodable;
};

TEST(TextDecoder, Table) {
    const TDecodeCase cases[] = {
        {"utf8 text", kUtf8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600",
         0},
        {"utf8 stray continuation", kUtf8, "a\x80z", {U'a', R(0x80), U'z'}, 1},
        {"utf8 overlong slash", kUtf8, "\xC0\xAF", {R(0xC0), R(0xAF)}, 2},
        {"utf8 encoded surrogate", kUtf8, "\xED\xA0\x80", {R(0xED), R(0xA0), R(0x80)}, 3},
        {"utf8 beyond unicode", kUtf8, "\xF4\x90\x80\x80", {R(0xF4), R(0x90), R(0x80), R(0x80)}, 4},
        {"utf8 cut at the end", kUtf8, "x\xE2\x82", {U'x', R(0xE2), R(0x82)}, 2},
        {"utf8 nul", kUtf8, std::string("a\0b", 3), {U'a', 0, U'b'}, 0},
        {"utf16le pair", kUtf16LE,
         "\x3D\xD8\x00\xDE"
         "A\0"s,
         U"\U0001F600A", 0},
        {"utf16be text", kUtf16BE, std::string("\0h\0i", 4), U"hi", 0},
        {"utf16 lone high",
         kUtf16LE,
         "\x00\xD8"
         "A\0"s,
         {R(0x00), R(0xD8), U'A'},
         1},
        {"utf16 lone low", kUtf16BE, "\xDC\x00\x00\x41"s, {R(0xDC), R(0x00), U'A'}, 1},
        {"utf16 odd byte", kUtf16LE, "A\0B"s, {U'A', R('B')}, 1},
        {"utf32be", kUtf32BE, std::string("\0\0\0A\0\x01\xF6\x00", 8), U"A\U0001F600", 0},
        {"utf32 too big", kUtf32LE, std::string("\0\0\x11\0", 4), {R(0), R(0), R(0x11), R(0)}, 1},
        {"cp1252 euro and hole", kCp1252, "\x80\x81!", {U'\u20AC', R(0x81), U'!'}, 1},
        {"cp866", kCp866, "\x80\xAE", U"\u0410\u043E", 0},
        {"koi8-r", kKoi8, "\xF6\xC1", U"\u0416\u0430", 0},
        {"unknown page keeps ascii", kNoSuchPage, "a\xE9", {U'a', R(0xE9)}, 1},
    };
    for (const TDecodeCase& c : cases) {
        size_t bad = 0;
        EXPECT_EQ(Decode(c.bytes, c.encoding, &bad), c.chars) << c.name;
        EXPECT_EQ(bad, c.undecodable) << c.name;
        // Raw-byte characters must encode back to their own bytes, so even the undecodable cases
        // must reproduce the input exactly.
        EXPECT_EQ(EncodeText(Decode(c.bytes, c.encoding), c.encoding), c.bytes) << c.name;
    }
}

TEST(TextDecoder, EveryByteStringComesBackInEveryFormat) {
    const TTextEncoding encodings[] = {kUtf8,   kUtf16LE, kUtf16BE, kUtf32LE,   kUtf32BE,
                                       kCp1252, kCp866,   kKoi8,    kNoSuchPage};
    // A fixed seed makes every run draw the same 400 strings, so a failing round can be
    // reproduced.
    std::mt19937 random(20240601);
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 0 to 39, so odd lengths and lengths that are not a multiple of four
        // exercise the cut-off final unit in UTF-16 and UTF-32.
        std::string bytes(random() % 40, '\0');
        for (char& b : bytes) {
            // Mostly bytes that matter to decoders: ASCII, lead and
            // continuation bytes, surrogate halves, zeros.
            static const uint8_t interesting[] = {0x00, 0x0A, 0x0D, 0x41, 0x7F, 0x80, 0xBF,
                                                  0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4,
                                                  0xF5, 0xFF, 0xD8, 0xDC, 0x10, 0x11};
            // Two draws in three pick from the list; the third takes any byte value.
            b = static_cast<char>(random() % 3 ? interesting[random() % sizeof interesting]
                                               : random() % 256);
        }
        // ASSERT_EQ ends the test at the first failing format, and the message names that format
        // by its enum value and page number.
        for (const TTextEncoding& e : encodings)
            ASSERT_EQ(EncodeText(Decode(bytes, e), e), bytes)
                << "format " << static_cast<int>(e.format) << " page " << e.codePage;
    }
}

struct TEncodeCase {
    const char* name;
    TTextEncoding encoding;
    std::u32string chars;
    std::string bytes;
};

TEST(EncodeText, Table) {
    // A character the code page cannot hold becomes '?'. A raw-byte character is written as its
    // single byte even in UTF-16, which is why 'raw byte in utf16' gives three bytes, not four.
    const TEncodeCase cases[] = {
        {"emoji utf16le", kUtf16LE, U"\U0001F600", "\x3D\xD8\x00\xDE"s},
        {"emoji utf16be", kUtf16BE, U"\U0001F600", "\xD8\x3D\xDE\x00"s},
        {"utf32be", kUtf32BE, U"A", std::string("\0\0\0A", 4)},
        {"utf8", kUtf8, U"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {"cp866", kCp866, U"\u0416", "\x86"},
        {"koi8-r", kKoi8, U"\u0416", "\xF6"},
        {"no equivalent", kCp866, U"\u4E2D", "?"},
        {"raw byte in utf16", kUtf16LE, {U'A', R(0x99)}, std::string("A\0\x99", 3)},
    };
    for (const TEncodeCase& c : cases)
        EXPECT_EQ(EncodeText(c.chars, c.encoding), c.bytes) << c.name;
}

// Each byte of the terminator is widened on its own to the unit size: in UTF-32BE each of \r and
// \n becomes three zero bytes followed by the byte.
TEST(EncodeTerminator, EachByteIsOneUnit) {
    EXPECT_EQ(EncodeTerminator("\r\n", kUtf16LE), std::string("\r\0\n\0", 4));
    EXPECT_EQ(EncodeTerminator("\r\n", kUtf32BE), std::string("\0\0\0\r\0\0\0\n", 8));
    EXPECT_EQ(EncodeTerminator("\n", kCp866), "\n");
}

// A raw-byte character shows as kUndecodableGlyph and NUL shows as a space, while a decodable
// character is shown unchanged.
TEST(DisplayChar, UndecodableShowsAsHouseAndNulAsBlank) {
    EXPECT_EQ(DisplayChar(RawByteChar(0xE9)), kUndecodableGlyph);
    EXPECT_EQ(DisplayChar(0), U' ');
    EXPECT_EQ(DisplayChar(U'\u00E9'), U'\u00E9');
}

TEST(CodePageTable, FoldsLettersOfTheCodePage) {
    // Page 1251 must have a table. FoldCase maps a byte to the upper-case byte of the same page
    // and leaves digits alone, and a page without a table gives null.
    const CCodePageTable* t = CCodePageTable::Get(1251);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FoldCase(0xE0), 0xC0); // а -> А
    EXPECT_EQ(t->FoldCase('a'), 'A');
    EXPECT_EQ(t->FoldCase('1'), '1');
    EXPECT_EQ(CCodePageTable::Get(99999), nullptr);
}

} // namespace
