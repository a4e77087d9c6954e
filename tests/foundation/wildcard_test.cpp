// Wildcard patterns as one table, each case run through the wide matcher and,
// where the text is 8-bit, through the Estring twin as well.
#include "foundation/wildcard.h"

#include "foundation/case_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool match;
};

const Case kCases[] = {
    {L"*.{c,h}", L"main.C", true},
    {L"*.{c,h}", L"x.h", true},
    {L"*.{c,h}", L"x.cc", false},
    {L"[a-c]*", L"Beta", true},
    {L"[a-c]*", L"delta", false},
    {L"a?", L"a", false},
    {L"a?", L"ab", true},
    {L"", L"", true},
    {L"", L"a", false},
    {L"*", L"", true},
    {L"*", L"anything", true},
    {L"a*b*c", L"aXbYc", true},
    {L"a*b*c", L"aXbYcZ", false},
    {L"*x", L"x", true},
    {L"*.txt", L"notes.TXT", true},
    {L"*.txt", L"notes.txt.bak", false},
    {L"[^a-c]x", L"dx", true},
    {L"[^a-c]x", L"Bx", false},
    {L"[^a-z^m]", L"m", true}, // a later "^" toggles back for what follows
    {L"[^a-z^m]", L"n", false},
    {L"[a-z^e-g]", L"f", false}, // a later "^" in a plain set takes out what follows
    {L"[a-z^e-g]", L"d", true},
    {L"[^a-z^e-g]", L"F", true},
    {L"[^a-z^e-g]", L"d", false},
    {L"[^a-z^e-g]", L"1", true},
    {L"[c-a]", L"b", false}, // a reversed range is empty
    {L"[abc]", L"", false},  // a set never matches the end of the name
    {L"[x-]", L"~", true},   // "-" before "]" runs up to 255
    {L"[x-]", L"w", false},
    {L"[-b]", L"!", true}, // "-" at the start begins at code point 0
    {L"[-b]", L"c", false},
    {L"[ab", L"[ab", true}, // no "]": an ordinary character
    {L"[ab", L"a", false},
    {L"{a,b", L"{a,b", true}, // no "}": an ordinary character
    {L"x{,y}z", L"xz", true}, // empty alternative
    {L"x{,y}z", L"xyz", true},
    {L"{ab,a}c", L"ac", true}, // a failing first alternative falls through
    {L"{ab,a}b", L"ab", true},
    {L"{a,b}{c,d}", L"bd", true},
    {L"{[0-9]?,x}.log", L"5a.log", true},
    {L"{[0-9]?,x}.log", L"xx.log", false},
    {L"{a}", L"{a}x", false},
    {L"{[,}]a,b}", L"}a", true}, // a set inside braces may hold "," and "}"
    {L"{[,}]a,b}", L"b", true},
    {L"ä*", L"Äpfel", true}, // case table, not ASCII only
    {L"ω", L"Ω", true},
    {L"[α-γ]", L"Β", true},
    {L"?", L"\U0001F600", true},
    {L"[^a]", L"\U0001F600", true}, // above U+FFFF: only negated sets hold it
    {L"[a]", L"\U0001F600", false},
    // Many stars against a long name that almost matches: a plain backtracking
    // search takes exponential time here and never finishes.
    {L"*a*a*a*a*a*a*a*a*b",
     L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    {L"*a*a*a*a*a*a*a*a*b",
     L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", true},
    {L"*{ab,a}*{ab,a}*{ab,a}*c",
     L"abababababababababababababababababababababababababababababababababababd", false},
    {L"*{ab,a}*{ab,a}*{ab,a}*c", L"xaxabxaxc", true},
    {L"*?*?*", L"a", false},
    {L"*?*?*", L"ab", true},
};

TEST(Wildcard, WideTable) {
    for (const Case& c : kCases)
        EXPECT_EQ(WildcardMatch(Westring(c.pattern), Westring(c.name)), c.match)
            << Westring(c.pattern).ToUtf8().Text() << " vs " << Westring(c.name).ToUtf8().Text();
}

TEST(Wildcard, EightBitTwinAgreesOnAsciiCases) {
    for (const Case& c : kCases) {
        const Westring pattern(c.pattern);
        const Westring name(c.name);
        bool ascii = true;
        for (const Westring* s : {&pattern, &name})
            for (int i = 0; i < s->Length(); ++i)
                ascii = ascii && s->Text()[i] < 0x7F;
        if (!ascii) continue;
        EXPECT_EQ(WildcardMatch(pattern.Narrow(), name.Narrow()), c.match)
            << pattern.Narrow().Text() << " vs " << name.Narrow().Text();
    }
}

// Patterns that make a plain backtracking search exponential, with what a
// bounded matcher may spend on them: the steps grow with pattern length times
// name length, never with the number of combinations.
TEST(Wildcard, HostilePatternsStayCheap) {
    auto repeat = [](const std::wstring& piece, int n) {
        std::wstring out;
        for (int i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    struct TCase {
        const char* what;
        std::wstring pattern;
        std::wstring name;
        bool match;
    } const cases[] = {
        {"28 equal pairs of alternatives", repeat(L"{a,a}", 28) + L"b", repeat(L"a", 28), false},
        {"28 pairs, then a match", repeat(L"{a,a}", 28), repeat(L"a", 28), true},
        {"alternatives of two lengths", repeat(L"{a,aa}", 30) + L"b", repeat(L"a", 60), false},
        {"alternatives between stars", repeat(L"*{a,ab,b}", 12) + L"c", repeat(L"ab", 40), false},
        {"sets and ? inside alternatives", repeat(L"{[a-c],?}", 25) + L"x", repeat(L"b", 25),
         false},
        {"stars alone", repeat(L"*a", 20) + L"b", repeat(L"a", 200), false},
    };
    for (const TCase& c : cases) {
        uint64_t steps = 0;
        EXPECT_EQ(WildcardMatchCounted(c.pattern.c_str(), c.name.c_str(), steps), c.match)
            << c.what;
        const uint64_t bound = 8 * (c.pattern.size() + 1) * (c.name.size() + 1);
        EXPECT_LT(steps, bound) << c.what;
    }
}

// The matcher as the rules state it, by plain recursion without any memory:
// exponential, so only for short random cases, where the bounded matcher
// must give the very same answers.
bool Reference(const wchar_t* p, const wchar_t* n);

bool ReferenceOne(const wchar_t*& p, const wchar_t* n) {
    if (*n == 0) return false;
    if (*p == L'?') {
        ++p;
        return true;
    }
    if (*p == L'[' && wcschr(p + 1, L']')) {
        // Membership is shared with the real matcher through a one-character match.
        const wchar_t* close = wcschr(p + 1, L']');
        const std::wstring set(p, close + 1);
        const wchar_t one[2] = {*n, 0};
        p = close + 1;
        return WildcardMatch(set.c_str(), one);
    }
    return CaseUpper(*p++) == CaseUpper(*n);
}

const wchar_t* ReferenceSkip(const wchar_t* p) {
    if (*p == L'[')
        if (const wchar_t* close = wcschr(p + 1, L']')) return close + 1;
    return p + 1;
}

bool Reference(const wchar_t* p, const wchar_t* n) {
    while (*p) {
        if (*p == L'*') {
            if (p[1] == 0) return true;
            for (const wchar_t* rest = n;; ++rest) {
                if (Reference(p + 1, rest)) return true;
                if (*rest == 0) return false;
            }
        }
        if (*p == L'{') {
            const wchar_t* close = p + 1;
            while (*close && *close != L'}')
                close = ReferenceSkip(close);
            if (*close == L'}') {
                for (const wchar_t* alt = p + 1; alt <= close;) {
                    const wchar_t* q = alt;
                    const wchar_t* m = n;
                    bool ok = true;
                    for (; ok && q < close && *q != L','; ++m)
                        ok = ReferenceOne(q, m);
                    if (ok && Reference(close + 1, m)) return true;
                    while (q < close && *q != L',')
                        q = ReferenceSkip(q);
                    alt = q + 1;
                }
            }
            if (*n == 0 || CaseUpper(*n) != L'{') return false;
            ++p;
            ++n;
            continue;
        }
        if (!ReferenceOne(p, n)) return false;
        ++n;
    }
    return *n == 0;
}

TEST(Wildcard, SameAnswersAsThePlainSearchOnRandomCases) {
    std::mt19937 random(20240607);
    const std::wstring patternAlphabet = L"aab**?{},,[]^-A";
    const std::wstring nameAlphabet = L"abAB{},-";
    auto pick = [&](const std::wstring& alphabet, int length) {
        std::wstring out;
        for (int i = 0; i < length; ++i)
            out += alphabet[random() % alphabet.size()];
        return out;
    };
    int matches = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::wstring pattern = pick(patternAlphabet, static_cast<int>(random() % 13));
        const std::wstring name = pick(nameAlphabet, static_cast<int>(random() % 11));
        const bool expected = Reference(pattern.c_str(), name.c_str());
        matches += expected;
        ASSERT_EQ(WildcardMatch(pattern.c_str(), name.c_str()), expected)
            << Westring(pattern.c_str()).ToUtf8().Text() << " vs "
            << Westring(name.c_str()).ToUtf8().Text();
    }
    EXPECT_GT(matches, 1000) << "the random cases must match now and then to mean anything";
}

TEST(Wildcard, NullsAreEmpty) {
    EXPECT_TRUE(WildcardMatch(static_cast<const wchar_t*>(nullptr), L""));
    EXPECT_FALSE(WildcardMatch(static_cast<const char*>(nullptr), "a"));
}

} // namespace
