// The exact path comparison used wherever panels and the shell compare paths.
#include "foundation/path_compare.h"

#include <gtest/gtest.h>

namespace {

// Every pair is checked both ways round, so PathsEqual must give the same answer in either order.
// Any run of trailing slashes is ignored, yet "/" still differs from the empty path, and two empty
// paths are equal.
TEST(PathCompareTest, EqualityIsExactApartFromTrailingSlashes) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    };
    const Case cases[] = {
        {L"/home/Docs", L"/home/Docs", true},
        {L"/home/Docs", L"/home/docs", false}, // case counts on this system
        {L"/home/Docs/", L"/home/Docs", true},
        {L"/home/Docs//", L"/home/Docs", true},
        {L"/", L"//", true},
        {L"/", L"", false},
        {L"/a", L"/ab", false},
        {L"/straße", L"/STRASSE", false},
        {L"", L"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathsEqual(Westring(c.a), Westring(c.b)), c.equal)
            << Westring(c.a).ToUtf8().Text() << " vs " << Westring(c.b).ToUtf8().Text();
        EXPECT_EQ(PathsEqual(Westring(c.b), Westring(c.a)), c.equal);
    }
    EXPECT_TRUE(IsRootPath(Westring(L"/")));
    EXPECT_FALSE(IsRootPath(Westring(L"/tmp")));
    EXPECT_STREQ(PathWithoutTrailingSlash(Westring(L"/tmp///")).ToUtf8().Text(), "/tmp");
    // Stripping trailing slashes stops at the root: "///" becomes "/", not an empty path.
    EXPECT_STREQ(PathWithoutTrailingSlash(Westring(L"///")).ToUtf8().Text(), "/");
}

// A child is below a parent only when the parent is a proper prefix ending at a slash boundary,
// with or without its own trailing slash. So "/ab" is beside "/a", and equal paths are not below.
// "/A/b" is not below "/a" because case counts. A relative child is never below "/", and an empty
// parent contains nothing.
TEST(PathCompareTest, BelowMeansInsideNotBesideOrEqual) {
    struct Case {
        const wchar_t* child;
        const wchar_t* parent;
        bool below;
    };
    const Case cases[] = {
        {L"/a/b", L"/a", true}, {L"/a/b/c", L"/a/", true}, {L"/ab", L"/a", false},
        {L"/a", L"/a", false},  {L"/A/b", L"/a", false},   {L"/a", L"/", true},
        {L"/", L"/", false},    {L"a/b", L"/", false},     {L"/a/b", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathIsBelow(Westring(c.child), Westring(c.parent)), c.below)
            << Westring(c.child).ToUtf8().Text() << " below " << Westring(c.parent).ToUtf8().Text();
}

} // namespace
