// The case-blind string collections: Add copies, duplicates that differ only
// in case are refused and their copy freed, lookups ignore case.
#include "foundation/string_collection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies each string while walking with the collection's cursor.
std::vector<Estring> Texts(StringCollection& c) {
    std::vector<Estring> out;
    for (Estring* s = c.First(); s; s = c.Next())
        out.push_back(*s);
    return out;
}

TEST(StringCollectionTest, AddCopiesSortsIgnoringCaseAndRefusesCaseTwins) {
    StringCollection c;
    char source[] = "Beta";
    EXPECT_TRUE(c.Add(source));
    // Changing the source after Add leaves the stored "Beta" untouched, which shows Add kept a
    // copy.
    source[0] = 'X'; // the collection holds its own copy
    EXPECT_TRUE(c.Add("alpha"));
    EXPECT_TRUE(c.Add(Estring("GAMMA")));
    EXPECT_TRUE(c.Add("ABC"));
    // "abc" differs from the stored "ABC" only in case, so Add refuses it and frees its own copy.
    EXPECT_FALSE(c.Add("abc"));
    EXPECT_EQ(c.Count(), 4);
    const std::vector<Estring> texts = Texts(c);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_STREQ(texts[0].Text(), "ABC");
    EXPECT_STREQ(texts[1].Text(), "alpha");
    EXPECT_STREQ(texts[2].Text(), "Beta");
    EXPECT_STREQ(texts[3].Text(), "GAMMA");

    const Estring key("gamma");
    // A lower-case key finds "GAMMA" and makes it the current item.
    ASSERT_NE(c.FindExact(&key), nullptr);
    EXPECT_STREQ(c.Current()->Text(), "GAMMA");
}

TEST(StringCollectionTest, WideCollectionsCompareIgnoringCase) {
    FnStringCollection names;
    EXPECT_TRUE(names.Add(L"Readme"));
    EXPECT_TRUE(names.Add(Westring(L"bin")));
    EXPECT_FALSE(names.Add(L"README"));
    EXPECT_EQ(names.Count(), 2);
    const Westring key(L"BIN");
    int index = -1;
    // Ignoring case, "bin" sorts before "Readme", so the match is found at index 0.
    EXPECT_EQ(names.Search(&key, index), 0);
    EXPECT_EQ(index, 0);

    WestringCollection texts;
    EXPECT_TRUE(texts.Insert(new Westring(L"zeta")));
    EXPECT_TRUE(texts.Insert(new Westring(L"Eta")));
    Westring* twin = new Westring(L"ETA");
    EXPECT_FALSE(texts.Insert(twin));
    // A refused Insert leaves the object with the caller, who must delete it.
    delete twin;
    // Ignoring case, "f" falls between "Eta" and "zeta", so the first item at or after it is
    // "zeta".
    Westring* found = texts.FindAtOrAfter(L"f");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(wcscmp(found->Text(), L"zeta"), 0);
}

TEST(StringCollectionTest, SplitFillsACollection) {
    StringCollection pieces;
    pieces.SetOrdering(Ordering::Unsorted);
    // The quote keeps the comma inside "a,c" from splitting it, and the trailing comma yields a
    // final empty piece. Unsorted mode keeps the three pieces in input order.
    const int n = Estring("b,\"a,c\",").Split(',', '"', pieces);
    EXPECT_EQ(n, 3);
    ASSERT_EQ(pieces.Count(), 3);
    EXPECT_STREQ(pieces.At(0)->Text(), "b");
    EXPECT_STREQ(pieces.At(1)->Text(), "a,c");
    EXPECT_STREQ(pieces.At(2)->Text(), "");
}

} // namespace
