// Quick search: prefix matching through the case table, next and previous
// matches, a character that matches nothing, backspace and completion.
#include "panels/quick_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Names owns each entry through owned and keeps raw pointers in entries in the same order, which
// is the array form CQuickSearch takes, so a cursor value is simply an index into entries.
struct Names {
    std::vector<EntryPtr> owned;
    std::vector<entry*> entries;
    explicit Names(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* n : names) {
            owned.emplace_back(NewEntry(n));
            entries.push_back(owned.back().get());
        }
    }
    int Count() const { return int(entries.size()); }
};

// Starting on "..", 'r' lands on index 1 although "Readme" begins with a capital, so matching
// ignores case. "re" still fits "Readme", so the cursor stays put. Next(+1) skips "rc", which
// lacks the prefix, and reaches "read.c" at 3. Past the end it wraps back to index 1, and Next(-1)
// wraps the other way.
TEST(QuickSearch, TypingMovesToFirstMatchAndAltDownToTheNext) {
    Names n{L"..", L"Readme", L"rc", L"read.c", L"zeta"};
    CQuickSearch s;
    int cursor = 0;
    cursor = s.Type(L'r', n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(cursor, 1);
    cursor = s.Type(L'e', n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(s.Text(), L"re");
    cursor = s.Next(+1, n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(cursor, 3); // "read.c", skipping "rc"
    cursor = s.Next(+1, n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(cursor, 1); // wraps to "Readme"
    cursor = s.Next(-1, n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(cursor, 3);
}

// 'B' finds "beta" at index 1. "Bx" fits no name, and the test expects the cursor and the text
// both to stay as they were rather than the text growing.
TEST(QuickSearch, CharacterWithoutMatchLeavesEverything) {
    Names n{L"alpha", L"beta"};
    CQuickSearch s;
    int cursor = s.Type(L'B', n.entries.data(), n.Count(), 0);
    ASSERT_EQ(cursor, 1);
    cursor = s.Type(L'x', n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(s.Text(), L"B");
}

// Lowercase é finds "Été" at index 1, and lowercase zhe finds the name that starts with capital
// Zhe at index 2, so case folding is not limited to ASCII. Clear between the searches makes the
// second one start from empty text.
TEST(QuickSearch, CaseIgnoredThroughTheCaseTable) {
    Names n{L"abc", L"\u00C9t\u00E9", L"\u0416ук"};
    CQuickSearch s;
    EXPECT_EQ(s.Type(L'\u00E9', n.entries.data(), n.Count(), 0), 1);
    s.Clear();
    EXPECT_EQ(s.Type(L'\u0436', n.entries.data(), n.Count(), 0), 2);
}

// When the given cursor's name no longer starts with the kept text "b", the test expects that text
// to be dropped and the search to start again from the new character alone.
TEST(QuickSearch, TextEmptiedWhenCursorMovedAway) {
    Names n{L"apple", L"banana", L"avocado"};
    CQuickSearch s;
    int cursor = s.Type(L'b', n.entries.data(), n.Count(), 0);
    ASSERT_EQ(cursor, 1);
    // The cursor was moved to "apple" by other means: "b" no longer fits.
    cursor = s.Type(L'a', n.entries.data(), n.Count(), 0);
    EXPECT_EQ(s.Text(), L"a");
    EXPECT_EQ(cursor, 0);
}

// After "mak" three names match. Complete grows the text to the longest prefix they all share,
// ignoring case, spelled as in the name under the cursor: "Makefile". Backspace drops one
// character and keeps the cursor. With "m" alone, "main.c" also matches, so the shared prefix
// shrinks to two characters.
TEST(QuickSearch, BackspaceAndCompletion) {
    Names n{L"Makefile", L"MAKEFILE.am", L"makefile.in", L"main.c"};
    CQuickSearch s;
    int cursor = 0;
    for (wchar_t c : std::wstring(L"mak"))
        cursor = s.Type(c, n.entries.data(), n.Count(), cursor);
    ASSERT_EQ(cursor, 0);
    s.Complete(n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(s.Text(), L"Makefile"); // written as under the cursor
    cursor = s.Backspace(n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(s.Text(), L"Makefil");
    EXPECT_EQ(cursor, 0);
    s.Clear();
    cursor = s.Type(L'm', n.entries.data(), n.Count(), 0);
    s.Complete(n.entries.data(), n.Count(), cursor);
    EXPECT_EQ(s.Text(), L"Ma"); // "main.c" shares only "ma"
}

} // namespace
