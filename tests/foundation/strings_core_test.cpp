// Storage rules and the slicing, justification, search and path operations
// shared by Estring and Westring.
#include "foundation/estring.h"
#include "foundation/westring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Built from the counted length so that text after an embedded NUL is compared too.
std::string Str(const Estring& s) {
    return std::string(s.Text(), s.Length());
}

// The inline array holds 20 characters plus the terminator, so a capacity of 21 means no heap
// block; one character more moves to a heap block of exactly n + 1.
TEST(StringStorage, DefaultAndInlineLimit) {
    Estring empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Capacity(), 21);
    EXPECT_STREQ(empty.Text(), "");

    Estring twenty(std::string(20, 'x').c_str());
    EXPECT_EQ(twenty.Capacity(), 21) << "20 characters must stay inline";
    Estring twentyOne(std::string(21, 'x').c_str());
    EXPECT_EQ(twentyOne.Capacity(), 22) << "assignment allocates exactly n + 1";

    Westring wide(std::wstring(21, L'x').c_str());
    EXPECT_EQ(wide.Capacity(), 22);
    // A SizeHint asks for room for that many characters plus the terminator; 20 still fits inline.
    EXPECT_EQ(Estring(SizeHint{20}).Capacity(), 21);
    EXPECT_EQ(Estring(SizeHint{40}).Capacity(), 41);
}

// Growth adds a quarter of the current capacity plus one: 21 + 5 + 1 = 27 holds 26 characters, so
// five more appends fit and the 27th character needs 27 + 6 + 1 = 34.
TEST(StringStorage, AppendGrowsByAQuarterPlusOne) {
    Estring s(std::string(20, 'a').c_str());
    s.Append('b');
    EXPECT_EQ(s.Capacity(), 27); // 21 + 21/4 + 1
    EXPECT_EQ(Str(s), std::string(20, 'a') + "b");
    for (int i = 0; i < 5; ++i)
        s += 'c';
    EXPECT_EQ(s.Capacity(), 27);
    s += 'd'; // needs 27
    EXPECT_EQ(s.Capacity(), 27 + 27 / 4 + 1);
    EXPECT_EQ(s.Length(), 27);
    // The terminator is rewritten after each append, at index Length().
    EXPECT_EQ(s.Text()[27], 0);
}

// Shorter assignments and Clear reuse the existing block; capacity only grows.
TEST(StringStorage, NeverShrinksAndAssignsExactly) {
    Estring s(std::string(50, 'a').c_str());
    s = "short";
    EXPECT_EQ(s.Capacity(), 51);
    EXPECT_EQ(Str(s), "short");
    s.Clear();
    EXPECT_EQ(s.Capacity(), 51);
    EXPECT_EQ(s.Length(), 0);
}

TEST(StringStorage, CopyMoveAndSelfReference) {
    Estring big(std::string(30, 'q').c_str());
    // A moved-from heap string is left empty; an inline one has no pointer to hand over, so its
    // characters must be copied.
    Estring moved(std::move(big));
    EXPECT_EQ(moved.Length(), 30);
    EXPECT_EQ(big.Length(), 0);
    Estring small("abc");
    Estring movedSmall(std::move(small));
    EXPECT_EQ(Str(movedSmall), "abc");

    moved = moved; // self-assignment keeps the text
    EXPECT_EQ(moved.Length(), 30);
    // Doubling these 19 inline characters to 38 forces a heap block while the source still points
    // into the inline array, so the copy has to be taken before the old storage is given up.
    Estring grow("0123456789012345678");     // 19, inline
    grow.Append(grow.Text(), grow.Length()); // source lives in the array that must grow
    EXPECT_EQ(Str(grow), "01234567890123456780123456789012345678");
    Estring part(std::string(25, 'z').c_str());
    // The source points 5 characters into the string's own buffer, so its 20-character tail must
    // be read before the buffer is overwritten.
    part = part.Text() + 5;
    EXPECT_EQ(Str(part), std::string(20, 'z'));
}

// SetAt overwrites inside the text, appends at Length(), pads any gap with spaces, and storing a
// NUL cuts the length to that index.
TEST(StringStorage, SetAtExtendsOrCuts) {
    Estring s("abc");
    s.SetAt(1, 'X');
    EXPECT_EQ(Str(s), "aXc");
    s.SetAt(3, 'd');
    EXPECT_EQ(Str(s), "aXcd");
    s.SetAt(6, 'g');
    EXPECT_EQ(Str(s), "aXcd  g") << "a gap is filled with spaces";
    s.SetAt(1, '\0');
    EXPECT_EQ(s.Length(), 1);
    Estring t(std::string(20, 'a').c_str());
    // Writing at index 20 of a full inline string grows by the same quarter-plus-one rule, 21 to
    // 27.
    t.SetAt(20, 'b');
    EXPECT_EQ(t.Length(), 21);
    EXPECT_EQ(t.Capacity(), 27);
}

TEST(StringStorage, ConstructionVariants) {
    EXPECT_EQ(Str(Estring(static_cast<const char*>(nullptr))), "");
    EXPECT_EQ(Str(Estring("abcdef", 3)), "abc");
    // FromRawBytes drops the trailing spaces, tab and newline of a fixed-size field.
    EXPECT_EQ(Str(Estring::FromRawBytes("name  \t\n", 8)), "name");
    EXPECT_EQ(Str(Estring::Filled(3, '*')), "***");
    EXPECT_EQ(Str(Estring::Filled(0, '*')), "");
    // A negative count is treated like zero.
    EXPECT_EQ(Str(Estring::Filled(-2, '*')), "");
    EXPECT_EQ(Str(Estring("  a b  ", Trim::Left)), "a b  ");
    EXPECT_EQ(Str(Estring("  a b  ", Trim::Right)), "  a b");
    EXPECT_EQ(Str(Estring("  a b  ", Trim::Both)), "a b");
    EXPECT_EQ(Str(Estring(" \t ", Trim::Both)), "");
    EXPECT_EQ(std::wstring(Westring(L" \tx y\n", Trim::Both).Text()), L"x y");
}

// Negative values get a minus sign before the digits of the magnitude, including INT64_MIN, whose
// magnitude does not fit in int64_t; digits above 9 are upper-case letters.
TEST(StringStorage, Integers) {
    struct Case {
        int64_t value;
        int base;
        const char* text;
    } cases[] = {
        {255, 16, "FF"},
        {-10, 10, "-10"},
        {0, 10, "0"},
        {5, 2, "101"},
        {35, 36, "Z"},
        {-255, 16, "-FF"},
        {INT64_MIN, 10, "-9223372036854775808"},
        {INT32_MAX, 10, "2147483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(Estring::FromInteger(c.value, c.base)), c.text) << c.value;
        EXPECT_EQ(Westring::FromInteger(c.value, c.base).Narrow(), c.text);
    }
}

// Counts past the end clamp to the whole text and negative counts give empty text. Mid clamps a
// negative start to 0 but keeps the count, so Mid(-2, 2) is "ab". Justifying to a narrower width
// cuts: RightJustify keeps the rightmost characters, LeftJustify the leftmost.
TEST(StringSlicing, TableOfEdges) {
    const Estring s("abcdef");
    struct Case {
        Estring got;
        const char* want;
    } cases[] = {
        {s.Left(3), "abc"},
        {s.Left(10), "abcdef"},
        {s.Left(-1), ""},
        {s.Right(2), "ef"},
        {s.Right(10), "abcdef"},
        {s.Right(-3), ""},
        {s.Mid(2, 2), "cd"},
        {s.Mid(2), "cdef"},
        {s.Mid(4, 10), "ef"},
        {s.Mid(10, 1), ""},
        {s.Mid(-2, 2), "ab"},
        {s.DropLast(2), "abcd"},
        {s.DropLast(9), ""},
        {s.RightJustify(3), "def"},
        {s.LeftJustify(3), "abc"},
        {Estring("ab").RightJustify(4, '0'), "00ab"},
        {Estring("ab").LeftJustify(4, '.'), "ab.."},
        {s.RightJustify(6), "abcdef"},
        {s + "gh", "abcdefgh"},
        {"x" + s, "xabcdef"},
        {s + s, "abcdefabcdef"},
        {s + 'g', "abcdefg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(c.got), c.want);
}

TEST(StringSearch, CharactersAndSubstrings) {
    const Estring s("a/b/c");
    EXPECT_EQ(s.Find('/'), 1);
    EXPECT_EQ(s.FindLast('/'), 3);
    EXPECT_EQ(s.Find('x'), -1);
    // The terminator is not found as a character: searching for NUL gives -1, not 5.
    EXPECT_EQ(s.Find('\0'), -1);
    EXPECT_EQ(s.FindLast('\0'), -1);
    EXPECT_EQ(s.Find("b/"), 2);
    EXPECT_EQ(s.Find("/", 2), 3);
    EXPECT_EQ(s.Find("c/"), -1);
}

// Both '/' and '\\' count as separators. The rows pin down root, doubled, trailing and mixed
// separators, and the wide versions must agree with the narrow ones after Widen. WithTrailingSlash
// adds '/' only when the text does not already end in a separator, and leaves empty text empty.
TEST(StringPaths, TableOfEdges) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* noSlash;
        const char* slash;
    } cases[] = {
        {"/usr", "", "usr", "/usr", "/usr/"},
        {"/usr/lib", "/usr", "lib", "/usr/lib", "/usr/lib/"},
        {"C:\\x", "C:\\", "x", "C:\\x", "C:\\x/"},
        {"abc", "", "abc", "abc", "abc/"},
        {"/", "", "", "", "/"},
        {"//", "/", "", "//", "//"},
        {"a//", "a/", "", "a//", "a//"},
        {"/usr/", "/usr", "", "/usr", "/usr/"},
        {"", "", "", "", ""},
        {"a\\b/c", "a\\b", "c", "a\\b/c", "a\\b/c/"},
    };
    for (const Case& c : cases) {
        const Estring p(c.path);
        EXPECT_EQ(Str(p.DirPart()), c.dir) << c.path;
        EXPECT_EQ(Str(p.NamePart()), c.name) << c.path;
        EXPECT_EQ(Str(p.WithoutTrailingSlash()), c.noSlash) << c.path;
        EXPECT_EQ(Str(p.WithTrailingSlash()), c.slash) << c.path;
        const Westring w = Westring::Widen(p);
        EXPECT_EQ(w.DirPart().Narrow(), p.DirPart()) << c.path;
        EXPECT_EQ(w.WithoutTrailingSlash().Narrow(), p.WithoutTrailingSlash()) << c.path;
    }
    // The index of the last '/' or '\\', whichever comes later, or -1 when there is none.
    EXPECT_EQ(Estring("a/b\\c").LastSeparator(), 3);
    EXPECT_EQ(Estring("abc").LastSeparator(), -1);
}

// Reserve returns the writable buffer with the current text intact. The caller writes into it,
// then SetLength records the length and writes the terminator.
TEST(StringBuffer, ReserveAndSetLength) {
    Estring s("ab");
    char* p = s.Reserve(40);
    EXPECT_STREQ(p, "ab");
    for (int i = 2; i < 40; ++i)
        p[i] = 'x';
    s.SetLength(40);
    EXPECT_EQ(s.Length(), 40);
    EXPECT_EQ(s.Text()[40], 0);
    // A length beyond the array is clamped so that the terminator still fits.
    s.SetLength(1000); // clamped to what the array holds
    EXPECT_LT(s.Length(), s.Capacity());
}

} // namespace
