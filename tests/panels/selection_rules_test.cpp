// Tagging rules: single tags, mass operations with and without directories,
// the special names, group selection by expression and restoring a selection.
#include "panels/filter.h"
#include "panels/selection.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// owned keeps the entries alive, entries gives the raw array the selection functions take, and
// totals is the running count and byte size those functions update; ExpectConsistent checks it
// against Recount.
struct Listing {
    std::vector<EntryPtr> owned;
    std::vector<entry*> entries;
    TTagTotals totals;

    // The raw pointer is taken before e is moved into owned, because after the move e is empty and
    // get() would give null.
    void Add(const wchar_t* name, uint64_t size, bool dir = false) {
        EntryPtr e(NewEntry(name));
        e->size = size;
        if (dir) e->attrib = kAttrDirectory;
        entries.push_back(e.get());
        owned.push_back(std::move(e));
    }
    // Names are map keys, so duplicate names would collapse into one; Sample has none.
    std::map<std::wstring, bool> Tags() const {
        std::map<std::wstring, bool> tags;
        for (entry* e : entries)
            tags[e->name] = e->tagged != 0;
        return tags;
    }
    // The totals recomputed from the tags, to compare with the kept ones.
    TTagTotals Recount() const {
        TTagTotals t;
        for (entry* e : entries)
            if (e->tagged) {
                ++t.count;
                t.size += e->size;
            }
        return t;
    }
    // Throwing makes a mistyped name fail the test instead of returning a reference to nothing.
    entry& Named(const wchar_t* name) {
        for (entry* e : entries)
            if (std::wstring(e->name) == name) return *e;
        throw std::runtime_error("no such entry");
    }
};

// Index order matters to the callbacks: ".." 0, "src" 1, "main.c" 2, "main.h" 3, "notes.txt" 4,
// "descript.ion" 5, "big.bin" 6.
Listing Sample() {
    Listing l;
    l.Add(L"..", 0, true);
    l.Add(L"src", 0, true);
    l.Add(L"main.c", 100);
    l.Add(L"main.h", 20);
    l.Add(L"notes.txt", 3000);
    l.Add(L"descript.ion", 7);
    l.Add(L"big.bin", 5000000);
    return l;
}

void ExpectConsistent(const Listing& l) {
    const TTagTotals t = l.Recount();
    EXPECT_EQ(l.totals.count, t.count);
    EXPECT_EQ(l.totals.size, t.size);
}

// TagEntry returns true only when the tag actually changed. A second Tag returns false and leaves
// totals at 1 and 3000. Toggle then clears the tag, so the following Untag changes nothing, and
// ".." cannot be tagged at all.
TEST(Selection, TaggingTwiceChangesNothing) {
    Listing l = Sample();
    entry& f = l.Named(L"notes.txt");
    EXPECT_TRUE(TagEntry(f, TagMode::Tag, l.totals));
    EXPECT_FALSE(TagEntry(f, TagMode::Tag, l.totals));
    EXPECT_EQ(l.totals.count, 1);
    EXPECT_EQ(l.totals.size, 3000u);
    EXPECT_TRUE(TagEntry(f, TagMode::Toggle, l.totals));
    EXPECT_FALSE(TagEntry(f, TagMode::Untag, l.totals));
    EXPECT_EQ(l.totals.count, 0);
    EXPECT_EQ(l.totals.size, 0u);
    EXPECT_FALSE(TagEntry(l.Named(L".."), TagMode::Tag, l.totals));
    // Special names can be tagged one by one.
    EXPECT_TRUE(TagEntry(l.Named(L"descript.ion"), TagMode::Toggle, l.totals));
    ExpectConsistent(l);
}

// The four cases make DirsTakePart an exclusive or: "src" flips only when exactly one of tagDirs
// and shift is set. Files flip either way, while ".." and "descript.ion" stay untagged by the mass
// inversion.
TEST(Selection, InvertWithAndWithoutDirectories) {
    struct Case {
        bool tagDirs;
        bool shift;
        bool srcTagged;
    };
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "TagDirs " << c.tagDirs << " Shift " << c.shift);
        Listing l = Sample();
        ASSERT_TRUE(TagEntry(l.Named(L"main.c"), TagMode::Tag, l.totals));
        TagAll(l.entries.data(), int(l.entries.size()), TagMode::Toggle,
               DirsTakePart(c.tagDirs, c.shift), l.totals, [](int) {});
        auto tags = l.Tags();
        EXPECT_FALSE(tags[L"main.c"]);
        EXPECT_TRUE(tags[L"main.h"]);
        EXPECT_TRUE(tags[L"notes.txt"]);
        EXPECT_TRUE(tags[L"big.bin"]);
        EXPECT_FALSE(tags[L"descript.ion"]);
        EXPECT_FALSE(tags[L".."]);
        EXPECT_EQ(tags[L"src"], c.srcTagged);
        ExpectConsistent(l);
    }
}

// With directories not taking part, Untag still clears "src" and "descript.ion". The callback
// receives only the indices that changed, 1, 2 and 5, in ascending order.
TEST(Selection, UnselectAllClearsDirectoriesAndSpecialNames) {
    Listing l = Sample();
    for (const wchar_t* name : {L"src", L"descript.ion", L"main.c"})
        ASSERT_TRUE(TagEntry(l.Named(name), TagMode::Tag, l.totals));
    std::vector<int> changed;
    TagAll(l.entries.data(), int(l.entries.size()), TagMode::Untag, false, l.totals,
           [&](int i) { changed.push_back(i); });
    for (auto& [name, tagged] : l.Tags())
        EXPECT_FALSE(tagged) << std::string(name.begin(), name.end());
    EXPECT_EQ(changed, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(l.totals.count, 0);
    EXPECT_EQ(l.totals.size, 0u);
}

// "|" joins alternatives, and "%size>1m" picks only "big.bin" at 5000000 bytes. Even "*" leaves
// "..", "src" and "descript.ion" untagged. A size test with no number after ">" must fail to
// compile.
TEST(Selection, GroupByExpression) {
    struct Case {
        const wchar_t* expression;
        std::vector<std::wstring> tagged;
    };
    const Case cases[] = {
        {L"*.c|*.h", {L"main.c", L"main.h"}},
        {L"%size>1m", {L"big.bin"}},
        {L"*", {L"main.c", L"main.h", L"notes.txt", L"big.bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.expression, c.expression + wcslen(c.expression)));
        Listing l = Sample();
        CFilter filter;
        ASSERT_TRUE(filter.Compile(c.expression));
        TagGroup(l.entries.data(), int(l.entries.size()), TagMode::Tag, false, filter, l.totals,
                 [](int) {});
        std::vector<std::wstring> got;
        for (entry* e : l.entries)
            if (e->tagged) got.push_back(e->name);
        EXPECT_EQ(got, c.tagged);
        ExpectConsistent(l);
    }
    CFilter bad;
    EXPECT_FALSE(bad.Compile(L"%size>"));
}

// Remember takes a snapshot of the tags before the mass Untag. Restore puts them back and brings
// totals back to 1 entry and 3000 bytes.
TEST(Selection, RestoreGivesBackTheTagsBeforeTheMassOperation) {
    Listing l = Sample();
    ASSERT_TRUE(TagEntry(l.Named(L"notes.txt"), TagMode::Tag, l.totals));
    CSelectionMemory before;
    before.Remember(l.entries.data(), int(l.entries.size()));
    TagAll(l.entries.data(), int(l.entries.size()), TagMode::Untag, false, l.totals, [](int) {});
    ASSERT_EQ(l.totals.count, 0);
    before.Restore(l.entries.data(), int(l.entries.size()), l.totals, [](int) {});
    auto tags = l.Tags();
    EXPECT_TRUE(tags[L"notes.txt"]);
    EXPECT_EQ(l.totals.count, 1);
    EXPECT_EQ(l.totals.size, 3000u);
    ExpectConsistent(l);
}

} // namespace
