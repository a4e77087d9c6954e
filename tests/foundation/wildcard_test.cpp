// Wildcard patterns as one table, each case run through the wide matcher and,
// where the text is 8-bit, through the Estring twin as well.
#include "foundation/wildcard.h"

#include <gtest/gtest.h>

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

TEST(Wildcard, NullsAreEmpty) {
    EXPECT_TRUE(WildcardMatch(static_cast<const wchar_t*>(nullptr), L""));
    EXPECT_FALSE(WildcardMatch(static_cast<const char*>(nullptr), "a"));
}

} // namespace
