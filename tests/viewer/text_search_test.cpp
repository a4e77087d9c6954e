// Searching a byte source: directions, start positions, case, whole words,
// hex bytes, the file's encoding, and hits across the pieces it is read in.
#include "search_cases.h"
#include "viewer/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace search_cases;

TEST(TextSearch, Table) {
    const std::vector<TCase> cases = Cases();
    for (const TCase& c : cases) {
        CMemorySource source(c.bytes);
        CTextSearch search;
        TSearchHit hit;
        if (search.Prepare(c.text, c.encoding, c.options, c.textStart))
            hit = search.Find(source, c.from);
        EXPECT_EQ(hit.position, c.position) << c.name;
        if (c.position >= 0) {
            EXPECT_EQ(hit.length, c.length) << c.name;
        }
    }
}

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
    CMemorySource source(std::string(4 << 20, 'x'));
    CTextSearch search;
    ASSERT_TRUE(search.Prepare(U"y", kUtf8, Opt(true)));
    int asked = 0;
    const TSearchHit hit = search.Find(source, 0, [&] { return ++asked == 2; });
    EXPECT_FALSE(hit.Found());
    EXPECT_TRUE(search.Cancelled());
    EXPECT_EQ(asked, 2);
}

TEST(ParseHexBytes, Table) {
    EXPECT_EQ(ParseHexBytes(U"DE AD be ef"), "\xDE\xAD\xBE\xEF");
    EXPECT_EQ(ParseHexBytes(U"deadbeef"), "\xDE\xAD\xBE\xEF");
    EXPECT_EQ(ParseHexBytes(U"a 1b2"), "\x0A\x01\xB2");
    EXPECT_EQ(ParseHexBytes(U"zz"), "");
}

} // namespace

namespace {

// FindEach gives the hits repeated Find calls give (each after the end of
// the one before), across piece boundaries and in every mode, and stops
// when asked.
TEST(TextSearch, FindEachMatchesRepeatedFind) {
    // Sparse words (repeated Find reads a whole piece per hit), one of
    // them across the first piece boundary.
    std::string bytes(static_cast<size_t>(5) << 19, 'x');
    const char* words[] = {" aaa ", " Needle needle ", " needles ", " aaaa "};
    for (size_t at = 1000, i = 0; at + 20 < bytes.size(); at += 20011, ++i) {
        const std::string w = words[i % 4];
        bytes.replace(at, w.size(), w);
    }
    bytes.replace((1u << 20) - 3, 8, " needle ");
    struct {
        const char* name;
        std::u32string text;
        TTextEncoding encoding;
        TSearchOptions options;
    } runs[] = {
        {"bytes", U"needle", kUtf8, Opt(true)},
        {"folded bytes", U"NEEDLE", kUtf8, Opt(false)},
        {"overlapping candidates", U"aa", kUtf8, Opt(true)},
        {"decoded", U"n\u00E9edle", kUtf8, Opt(false)}, // nowhere: decoded scan to the end
        {"whole words", U"needle", kUtf8, Opt(false, false, true)},
        {"code page", U"needle", kCp1251, Opt(false)},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        CMemorySource source(bytes);
        CTextSearch search;
        ASSERT_TRUE(search.Prepare(run.text, run.encoding, run.options));
        std::vector<TSearchHit> expected;
        for (TSearchHit h = search.Find(source, 0); h.Found();
             h = search.Find(source, h.position + h.length))
            expected.push_back(h);
        std::vector<TSearchHit> each;
        search.FindEach(source, 0, [&each](const TSearchHit& h) {
            each.push_back(h);
            return true;
        });
        ASSERT_EQ(each.size(), expected.size());
        for (size_t i = 0; i < each.size(); ++i) {
            EXPECT_EQ(each[i].position, expected[i].position) << i;
            EXPECT_EQ(each[i].length, expected[i].length) << i;
        }
        if (!each.empty()) {
            int seen = 0;
            search.FindEach(source, 0, [&seen](const TSearchHit&) { return ++seen < 3; });
            EXPECT_EQ(seen, std::min<int>(3, static_cast<int>(each.size())));
        }
    }
}

TEST(TextSearch, FindEachGoesOnAfterAHitAcrossAPieceBoundary) {
    // "abab" straddles the first 1 MiB boundary; the next one follows it.
    std::string bytes((1 << 20) - 2, 'x');
    bytes += "ababab";
    CMemorySource source(bytes);
    CTextSearch search;
    ASSERT_TRUE(search.Prepare(U"abab", kUtf8, Opt(true)));
    std::vector<int64_t> at;
    search.FindEach(source, 0, [&at](const TSearchHit& h) {
        at.push_back(h.position);
        return true;
    });
    EXPECT_EQ(at, std::vector<int64_t>{(1 << 20) - 2});
}

} // namespace
