// Sorting: name comparisons, every mode with the group order, reverse.
#include "panels/sort.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// group becomes the entry's groupKey, which orders entries before the sort mode does.
struct TItem {
    const wchar_t* name;
    char group;
    uint64_t size;
    int64_t time;
};

class SortFixture {
public:
    explicit SortFixture(std::initializer_list<TItem> items) {
        for (const TItem& it : items) {
            EntryPtr e(NewEntry(it.name));
            e->groupKey = it.group;
            e->size = it.size;
            e->mtimeSec = it.time;
            m_raw.push_back(e.get());
            m_owned.push_back(std::move(e));
        }
    }
    // Each call sorts a fresh copy of m_raw, so every mode starts from insertion order, and the
    // result comes back as UTF-8 names joined by single spaces.
    std::string Sorted(int mode, NameOrder names = NameOrder::Plain) {
        std::vector<entry*> v = m_raw;
        SortEntries(v.data(), static_cast<int>(v.size()), mode, names);
        std::string out;
        for (const entry* e : v) {
            if (!out.empty()) out += ' ';
            out += Westring(e->name).ToUtf8().Text();
        }
        return out;
    }

private:
    std::vector<EntryPtr> m_owned;
    std::vector<entry*> m_raw;
};

// Only the sign of a comparison result is fixed, so results are reduced to -1, 0 or 1 before
// comparing.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Plain compares character by character without case, so "file10" comes before "file2" because '1'
// is less than '2'. Natural compares digit runs by value: "a007" equals "a7". The two ten-digit
// numbers compare equal under natural order, while "v1" against "v3000000000" stays negative even
// though the values differ by more than an int can hold. Each natural case is also checked with
// its arguments swapped.
TEST(SortTest, NameComparisons) {
    struct {
        const wchar_t* a;
        const wchar_t* b;
        int plain;
        int natural;
    } cases[] = {
        {L"_a", L"A", -1, -1},
        {L"A", L"b", -1, -1},
        {L"b", L"Ba", -1, -1},
        {L"abc", L"ABC", 0, 0},
        {L"file2", L"file10", 1, -1},
        {L"a007", L"a7", -1, 0},
        {L"x_", L"x0", -1, -1},
        {L"", L"a", -1, -1},
        {L"a10b", L"a10c", -1, -1},
        {L"4294967296", L"4294967297", -1, 0}, // saturation
        {L"v1", L"v3000000000", -1, -1},       // differ by more than 2^31
        {L"a2", L"a2", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(PlainNameCompare(c.a, c.b)), c.plain)
            << Westring(c.a).ToUtf8().Text() << " / " << Westring(c.b).ToUtf8().Text();
        EXPECT_EQ(Sign(NaturalNameCompare(c.a, c.b)), c.natural)
            << Westring(c.a).ToUtf8().Text() << " / " << Westring(c.b).ToUtf8().Text();
        EXPECT_EQ(Sign(NaturalNameCompare(c.b, c.a)), -c.natural);
    }
}

// Groups come first, '1' then 'A', 'B' and 'C', and the mode orders only within a group. Reverse
// modes also reverse group A ("Docs bin"). Time puts alpha.c 7, mid.h 6, zeta 5 in that order, so
// the largest time comes first, and size also puts the largest first. Unsorted ignores the groups
// entirely and keeps insertion order, and its reverse changes nothing.
TEST(SortTest, EveryModeKeepsTheGroups) {
    SortFixture f({{L"zeta", 'C', 100, 5},
                   {L"..", '1', 0, 0},
                   {L".hid", 'B', 900, 9},
                   {L"Docs", 'A', 0, 1},
                   {L"alpha.c", 'C', 10, 7},
                   {L"bin", 'A', 0, 3},
                   {L"mid.h", 'C', 50, 6}});
    struct {
        int mode;
        const char* expected;
    } cases[] = {
        {kSortName, ".. bin Docs .hid alpha.c mid.h zeta"},
        {kSortReverseName, ".. Docs bin .hid zeta mid.h alpha.c"},
        {kSortExtension, ".. bin Docs .hid zeta alpha.c mid.h"},
        {kSortReverseExtension, ".. Docs bin .hid mid.h alpha.c zeta"},
        {kSortTime, ".. bin Docs .hid alpha.c mid.h zeta"},
        {kSortReverseTime, ".. Docs bin .hid zeta mid.h alpha.c"},
        {kSortSize, ".. bin Docs .hid zeta mid.h alpha.c"},
        {kSortReverseSize, ".. Docs bin .hid alpha.c mid.h zeta"},
        {kSortUnsorted, "zeta .. .hid Docs alpha.c bin mid.h"},
        {kSortReverseUnsorted, "zeta .. .hid Docs alpha.c bin mid.h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.Sorted(c.mode), c.expected) << "mode " << c.mode;
}

// Extension order puts a name without an extension first, then groups by extension and breaks ties
// by name. ReversedSortMode maps a mode to its reverse and the reverse back.
TEST(SortTest, ExtensionAndNaturalExamples) {
    SortFixture ext(
        {{L"a.h", 'C', 0, 0}, {L"b.c", 'C', 0, 0}, {L"a.c", 'C', 0, 0}, {L"x", 'C', 0, 0}});
    EXPECT_EQ(ext.Sorted(kSortExtension), "x a.c b.c a.h");
    SortFixture nat({{L"file10", 'C', 0, 0}, {L"file2", 'C', 0, 0}, {L"file1", 'C', 0, 0}});
    EXPECT_EQ(nat.Sorted(kSortName, NameOrder::Natural), "file1 file2 file10");
    EXPECT_EQ(nat.Sorted(kSortName, NameOrder::Plain), "file1 file10 file2");
    // Equal times and sizes fall back to the name.
    SortFixture ties({{L"b", 'C', 5, 1}, {L"a", 'C', 5, 1}});
    EXPECT_EQ(ties.Sorted(kSortTime), "a b");
    EXPECT_EQ(ties.Sorted(kSortSize), "a b");
    EXPECT_EQ(ReversedSortMode(kSortSize), kSortReverseSize);
    EXPECT_EQ(ReversedSortMode(kSortReverseUnsorted), kSortUnsorted);
}

// 7919 shares no factor with 100000, so (i * 7919) % 100000 visits every value from 0 to 99999
// once: the names are unique and scrambled. Every tenth entry goes to group A. Each neighbouring
// pair is checked with the same comparison that SortEntries was given.
TEST(SortTest, HundredThousandEntriesStayOrdered) {
    std::vector<EntryPtr> owned;
    std::vector<entry*> v;
    for (int i = 0; i < 100000; ++i) {
        const std::wstring name = L"f" + std::to_wstring((i * 7919) % 100000) + L".txt";
        EntryPtr e(NewEntry(name.c_str()));
        e->groupKey = i % 10 == 0 ? 'A' : 'C';
        v.push_back(e.get());
        owned.push_back(std::move(e));
    }
    SortEntries(v.data(), static_cast<int>(v.size()), kSortName, NameOrder::Natural);
    for (size_t i = 1; i < v.size(); ++i)
        ASSERT_LE(CompareEntries(*v[i - 1], *v[i], kSortName, NameOrder::Natural), 0) << i;
}

} // namespace
