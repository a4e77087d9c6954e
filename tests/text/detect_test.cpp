// Detection of text formats: marks first, then the UTF-8, UTF-32 and UTF-16
// tests over the first bytes.
#include "text/format_detect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// chosen is the format passed in. Detect lets DetectFormat decide; any other value is kept unless
// a mark overrides it. textStart is the offset just past the mark, and 0 without one.
struct TCase {
    const char* name;
    std::string bytes;
    TextFormat chosen;
    TextFormat format;
    bool bom;
    size_t textStart;
};

// These helpers build input without a mark, high byte first for BE and low byte first for LE.
// Surrogates pass through as plain units, which the lone-surrogate case relies on.
std::string Utf16BE(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}
std::string Utf16LE(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}
std::string Utf32BE(const std::u32string& s) {
    std::string out;
    for (char32_t c : s)
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((c >> shift) & 0xFF));
    return out;
}

TEST(DetectFormat, Table) {
    using F = TextFormat;
    // FF FE 00 00 must be taken as the UTF-32LE mark, not the UTF-16LE mark followed by a NUL.
    // Without a mark, ASCII-only and empty input give Utf8, while a stray Latin byte, a cut
    // sequence or a NUL byte gives CodePage.
    const TCase cases[] = {
        {"utf32le mark", std::string("\xFF\xFE\0\0A\0\0\0", 8), F::Detect, F::Utf32LE, true, 4},
        {"utf16le mark", std::string("\xFF\xFE\x41\0", 4), F::Detect, F::Utf16LE, true, 2},
        {"utf32be mark", std::string("\0\0\xFE\xFF", 4), F::Detect, F::Utf32BE, true, 4},
        {"utf16be mark", "\xFE\xFF\0A", F::Detect, F::Utf16BE, true, 2},
        {"utf8 mark", "\xEF\xBB\xBFhi", F::Detect, F::Utf8, true, 3},
        {"mark beats a choice", "\xEF\xBB\xBFhi", F::CodePage, F::Utf8, true, 3},
        {"choice kept without mark", "caf\xC3\xA9", F::Utf16LE, F::Utf16LE, false, 0},
        {"ascii only", "plain text\nline two\n", F::Detect, F::Utf8, false, 0},
        {"empty", "", F::Detect, F::Utf8, false, 0},
        {"utf8 multibyte", "caf\xC3\xA9 ol\xE9", F::Detect, F::CodePage, false, 0},
        {"utf8 proper", "caf\xC3\xA9\n\xE2\x82\xAC 5", F::Detect, F::Utf8, false, 0},
        {"latin-1 letter", "caf\xE9 au lait\n", F::Detect, F::CodePage, false, 0},
        {"sequence cut by the end", "ab\xE2\x82", F::Detect, F::CodePage, false, 0},
        {"nul byte", std::string("a\0b", 3), F::Detect, F::CodePage, false, 0},
        {"utf16be without mark", Utf16BE(u"hello world\nsecond line\n"), F::Detect, F::Utf16BE,
         false, 0},
        {"utf16le without mark", Utf16LE(u"hello world\nzweite Zeile\n"), F::Detect, F::Utf16LE,
         false, 0},
        {"utf16 lone surrogate rules out",
         Utf16LE(u"a b\n") + Utf16LE(std::u16string(1, 0xD800)) + Utf16LE(u"x"), F::Detect,
         F::CodePage, false, 0},
        {"utf32be without mark", Utf32BE(U"ab c\nd"), F::Detect, F::Utf32BE, false, 0},
    };
    for (const TCase& c : cases) {
        const TDetection d = DetectFormat(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                          c.bytes.size(), c.chosen);
        EXPECT_EQ(d.format, c.format) << c.name;
        EXPECT_EQ(d.bom, c.bom) << c.name;
        EXPECT_EQ(d.textStart, c.textStart) << c.name;
    }
}

TEST(DetectFormat, OnlyTheFirst32KiBCount) {
    // A Latin-1 byte far beyond the sample does not change the verdict.
    std::string text(40000, 'a');
    text[39000] = '\xE9';
    // DetectFormat sees only the length it is given, which is clamped to kDetectSampleSize, so the
    // E9 at 39000 lies outside the sample as long as that size does not exceed 39000.
    const TDetection d = DetectFormat(reinterpret_cast<const uint8_t*>(text.data()),
                                      std::min(text.size(), kDetectSampleSize));
    EXPECT_EQ(d.format, TextFormat::Utf8);
}

TEST(ResolveEncoding, CodePageGetsTheDefaultNumberAndChosenMarkIsKept) {
    const std::string latin = "caf\xE9";
    // start is set to 99 first, so the check that it becomes 0 proves that ResolveEncoding writes
    // it.
    size_t start = 99;
    // A default TTextEncoding leaves the choice to detection; Latin-1 bytes yield CodePage
    // numbered with DefaultTextCodePage().
    TTextEncoding e = ResolveEncoding(reinterpret_cast<const uint8_t*>(latin.data()), latin.size(),
                                      TTextEncoding{}, &start);
    EXPECT_EQ(e.format, TextFormat::CodePage);
    EXPECT_EQ(e.codePage, DefaultTextCodePage());
    EXPECT_EQ(start, 0u);
    // The user picked UTF-16 with a mark for a file that has none yet.
    e = ResolveEncoding(reinterpret_cast<const uint8_t*>(latin.data()), latin.size(),
                        TTextEncoding{TextFormat::Utf16LE, 0, true}, &start);
    // With no mark in the file, the chosen format and its bom flag survive and the text still
    // starts at 0.
    EXPECT_EQ(e.format, TextFormat::Utf16LE);
    EXPECT_TRUE(e.bom);
    EXPECT_EQ(start, 0u);
}

} // namespace
