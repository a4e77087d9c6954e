// Westring searching, replacing, case mapping and case-blind equality.
#include "foundation/westring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies by Length() so the comparison covers the exact stored text.
std::wstring W(const Westring& s) {
    return std::wstring(s.Text(), s.Length());
}

// FindIgnoreCase maps each character to one character, so ß never matches "SS". FindNth counts
// occurrences from 1; 0, or more than exist, gives -1.
TEST(WestringSearch, Table) {
    const Westring s(L"Grüße aus Köln, grüße");
    EXPECT_EQ(s.Find(L"aus"), 6);
    EXPECT_EQ(s.Find(L"grüße", 1), 16);
    EXPECT_EQ(s.Find(L"nope"), -1);
    EXPECT_EQ(s.FindIgnoreCase(L"KÖLN"), 10);
    EXPECT_EQ(s.FindIgnoreCase(L"GRÜSSE"), -1) << "no multi-character folding";
    EXPECT_EQ(s.FindIgnoreCase(L"GRÜẞE"), -1) << "ß has no simple upper-case form";
    EXPECT_EQ(s.FindIgnoreCase(L"grü", 1), 16);
    EXPECT_EQ(s.FindNth(L'ü', 1), 2);
    EXPECT_EQ(s.FindNth(L'ü', 2), 18);
    EXPECT_EQ(s.FindNth(L'ü', 3), -1);
    EXPECT_EQ(s.FindNth(L'ü', 0), -1);
}

// Each quote toggles an inside state, so separators between quotes are skipped and an unclosed
// quote hides the rest. An empty pair "" toggles twice, and the NUL character is never found.
TEST(WestringSearch, OutsideQuotes) {
    EXPECT_EQ(Westring(L"\"a b\" c").FindOutsideQuotes(L' '), 5);
    EXPECT_EQ(Westring(L"\"a b c").FindOutsideQuotes(L' '), -1);
    EXPECT_EQ(Westring(L"x\"\" y").FindOutsideQuotes(L' '), 3);
    EXPECT_EQ(Westring(L"abc").FindOutsideQuotes(L'\0'), -1);
}

// ReplaceAll resumes after each inserted text, so replacing "a" by "aa" doubles each original once
// instead of looping. An empty search text makes no change and returns false.
TEST(WestringReplace, FirstAndAll) {
    Westring s(L"a.b.c");
    EXPECT_TRUE(s.ReplaceFirst(L".", L"::"));
    EXPECT_EQ(W(s), L"a::b.c");
    Westring t(L"aaa");
    EXPECT_TRUE(t.ReplaceAll(L"a", L"aa")) << "inserted text must not be rescanned";
    EXPECT_EQ(W(t), L"aaaaaa");
    Westring u(L"x-y-z");
    EXPECT_TRUE(u.ReplaceAll(L"-", L""));
    EXPECT_EQ(W(u), L"xyz");
    EXPECT_FALSE(u.ReplaceAll(L"q", L"r"));
    EXPECT_FALSE(u.ReplaceFirst(L"", L"r"));
    EXPECT_EQ(W(u), L"xyz");
    Westring longer(L"%1 and %1 and %1 and %1 and %1");
    EXPECT_TRUE(longer.ReplaceAll(L"%1", L"/some/longer/path"));
    EXPECT_EQ(longer.Find(L"%1"), -1);
    // Five replacements of 17 characters plus four " and " of 5 characters give 105.
    EXPECT_EQ(longer.Length(), 5 * 17 + 4 * 5);
}

// Upper and Lower use single-character case forms, including characters above U+FFFF, so ß stays
// as it is. Equality compares lower-case forms, so dotless ı differs from I, which lowers to i.
// CompareIgnoreCase treats null as empty.
TEST(WestringCase, UpperLowerAndEquality) {
    EXPECT_EQ(W(Westring(L"straße Ωmega ǅ 𐐨").Upper()), L"STRAßE ΩMEGA Ǆ 𐐀");
    EXPECT_EQ(W(Westring(L"ÄÖÜ ΣΑΣ 𐐀").Lower()), L"äöü σασ 𐐨");
    EXPECT_TRUE(Westring(L"Köln") == L"KÖLN");
    EXPECT_TRUE(Westring(L"Köln") == Westring(L"kÖln"));
    EXPECT_TRUE(Westring(L"Köln") != L"Koln");
    EXPECT_TRUE(Westring(L"ab") != Westring(L"abc"));
    EXPECT_TRUE(Westring(L"ı") != L"I") << "compared through lower-case forms";
    EXPECT_TRUE(Westring(L"ǅ") == L"ǆ");
    EXPECT_LT(Westring::CompareIgnoreCase(L"abc", L"ABD"), 0);
    EXPECT_GT(Westring::CompareIgnoreCase(L"b", L"A"), 0);
    EXPECT_EQ(Westring::CompareIgnoreCase(L"", nullptr), 0);
}

// The narrow-text constructor and assignment decode UTF-8, and a null pointer empties the string.
TEST(WestringFromUtf8Text, ConstructAndAssign) {
    Westring s("caf\xC3\xA9");
    EXPECT_EQ(W(s), L"café");
    s = "\xE2\x82\xAC";
    EXPECT_EQ(W(s), L"€");
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.Length(), 0);
}

} // namespace
