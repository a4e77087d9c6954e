// Searching a byte source: directions, start positions, case, whole words,
// hex bytes, the file's encoding, and hits across the pieces it is read in.
#include "viewer/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

constexpr TTextEncoding kUtf8{TextFormat::Utf8, 0, false};
constexpr TTextEncoding kUtf16LE{TextFormat::Utf16LE, 0, true};
constexpr TTextEncoding kCp1251{TextFormat::CodePage, 1251, false};

// The same row as in the shared cases: the search starts at from, the expected hit is in bytes,
// and textStart skips a mark.
struct TCase {
    const char* name;
    std::string bytes;
    std::u32string text;
    TTextEncoding encoding;
    TSearchOptions options;
    int64_t from;
    int64_t position; // -1: not found
    int64_t length;
    int64_t textStart = 0;
};

// Flags in the order case sensitive, reverse, whole word, hex.
TSearchOptions Opt(bool caseSensitive, bool reverse = false, bool whole = false, bool hex = false) {
    return TSearchOptions{caseSensitive, reverse, whole, hex};
}

// A reverse search from -1 lies before any byte, so even a hit at 0 is out of reach.
TEST(TextSearch, Table) {
    const TCase cases[] = {
        {"forward", "one two one", U"one", kUtf8, Opt(true), 1, 8, 3},
        {"forward from a hit", "one two one", U"one", kUtf8, Opt(true), 0, 0, 3},
        {"case matters", "One", U"one", kUtf8, Opt(true), 0, -1, 0},
        {"case ignored", "xx ONE", U"one", kUtf8, Opt(false), 0, 3, 3},
        {"case ignored beyond ascii", "caf\xC3\x89!", U"caf\u00E9", kUtf8, Opt(false), 0, 0, 5},
        {"reverse finds the last before", "ab ab ab", U"ab", kUtf8, Opt(true, true), 5, 3, 2},
        {"reverse includes from", "ab ab ab", U"ab", kUtf8, Opt(true, true), 6, 6, 2},
        {"reverse from before the start", "ab", U"ab", kUtf8, Opt(true, true), -1, -1, 0},
        {"whole word", "cat concat cat", U"cat", kUtf8, Opt(true, false, true), 1, 11, 3},
        {"whole word at the ends", "cat", U"cat", kUtf8, Opt(true, false, true), 0, 0, 3},
        {"whole word refuses a part", "cats", U"cat", kUtf8, Opt(true, false, true), 0, -1, 0},
        {"whole word next to a letter of another script", "\xC3\xA9t\xC3\xA9 t\xC3\xA9", U"t",
         kUtf8, Opt(true, false, true), 0, -1, 0},
        {"hex bytes", "ab\x00\xFFz"s, U"00 ff", kUtf8, Opt(true, false, false, true), 0, 2, 2},
        {"hex byte of one digit", "ab\x0A", U"A", kUtf8, Opt(true, false, false, true), 0, 2, 1},
        {"utf16 text", "\xFF\xFEh\0i\0 \0h\0i\0"s, U"hi", kUtf16LE, Opt(true), 4, 8, 4, 2},
        {"utf16 without case", "\xFF\xFEh\0I\0"s, U"Hi", kUtf16LE, Opt(false), 0, 2, 4, 2},
        {"utf16 reverse", "\xFF\xFEh\0i\0 \0h\0i\0"s, U"hi", kUtf16LE, Opt(true, true), 7, 2, 4, 2},
        {"code page text", "\xEF\xF0\xE8\xE2\xE5\xF2", U"\u0432\u0435\u0442", kCp1251, Opt(true), 0,
         3, 3},
        {"code page without case", "\xCF\xD0\xC8\xC2\xC5\xD2", U"\u0432\u0435\u0442", kCp1251,
         Opt(false), 0, 3, 3},
        {"not in the code page", "abc", U"\u4E2D", kCp1251, Opt(true), 0, -1, 0},
    };
    // A fresh search per row, so no row sees settings left over from the one before.
    for (const TCase& c : cases) {
        CMemorySource source(c.bytes);
        CTextSearch search;
        TSearchHit hit;
        // When Prepare refuses the text, Find is not run and the hit keeps its default, which the
        // expected -1 rows then compare against. textStart makes the UTF-16 rows skip their
        // two-byte mark.
        if (search.Prepare(c.text, c.encoding, c.options, c.textStart))
            hit = search.Find(source, c.from);
        EXPECT_EQ(hit.position, c.position) << c.name;
        // Length is compared only for hits, since the rows give 0 for misses.
        if (c.position >= 0) {
            EXPECT_EQ(hit.length, c.length) << c.name;
        }
    }
}

// Every mode must find a text that is split between two of the pieces the search reads. Reverse
// runs start at the very end, 3 MiB, and must still come back to the same byte.
TEST(TextSearch, HitsAcrossPiecesInEveryMode) {
    // The text straddles the 1 MiB boundary the search reads in.
    const int64_t at = (1 << 20) - 2;
    std::string bytes(3 << 20, 'x');
    bytes.replace(static_cast<size_t>(at), 6, "needle");
    struct {
        TSearchOptions options;
        int64_t from;
    } runs[] = {{Opt(true), 0},
                {Opt(false), 0},
                {Opt(true, true), 3 << 20},
                {Opt(false, true), 3 << 20},
                {Opt(true, false, true), 0}};
    {
        // Inside x's it is no whole word.
        CMemorySource source(bytes);
        CTextSearch search;
        ASSERT_TRUE(search.Prepare(U"needle", kUtf8, Opt(true, false, true)));
        EXPECT_FALSE(search.Find(source, 0).Found());
    }
    bytes[static_cast<size_t>(at - 1)] = ' ';
    bytes[static_cast<size_t>(at + 6)] = ' ';
    for (const auto& run : runs) {
        CMemorySource source(bytes);
        CTextSearch search;
        ASSERT_TRUE(search.Prepare(U"needle", kUtf8, run.options));
        EXPECT_EQ(search.Find(source, run.from).position, at)
            << run.options.caseSensitive << run.options.reverse << run.options.wholeWord;
    }
}

TEST(TextSearch, CancelledBetweenPieces) {
    // Four pieces of x and no y, so only the cancel callback can end the search early.
    CMemorySource source(std::string(4 << 20, 'x'));
    CTextSearch search;
    ASSERT_TRUE(search.Prepare(U"y", kUtf8, Opt(true)));
    int asked = 0;
    // The callback says stop on its second call; asked staying 2 shows Find gives up right away,
    // reports no hit and marks itself cancelled.
    const TSearchHit hit = search.Find(source, 0, [&] { return ++asked == 2; });
    EXPECT_FALSE(hit.Found());
    EXPECT_TRUE(search.Cancelled());
    EXPECT_EQ(asked, 2);
}

// Spaces are optional and the digits ignore case. A group with an odd number of digits gives its
// first digit a byte of its own: "1b2" becomes 01 B2. Anything that is not hex gives an empty
// string.
TEST(ParseHexBytes, Table) {
    EXPECT_EQ(ParseHexBytes(U"DE AD be ef"), "\xDE\xAD\xBE\xEF");
    EXPECT_EQ(ParseHexBytes(U"deadbeef"), "\xDE\xAD\xBE\xEF");
    EXPECT_EQ(ParseHexBytes(U"a 1b2"), "\x0A\x01\xB2");
    EXPECT_EQ(ParseHexBytes(U"zz"), "");
}

} // namespace
