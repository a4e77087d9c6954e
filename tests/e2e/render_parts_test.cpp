// The painter's display-free parts: splitting a line into attribute runs and
// carrying pending damage across pixel scrolls.
#include "console/gtk/attribute_runs.h"
#include "console/gtk/pending_damage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<TCell> Cells(const std::u32string& text, const std::vector<uint8_t>& attrs) {
    std::vector<TCell> cells;
    for (size_t i = 0; i < text.size(); ++i)
        cells.push_back({text[i], attrs[i]});
    return cells;
}

std::string Describe(const std::vector<TAttributeRun>& runs) {
    std::string s;
    for (const TAttributeRun& r : runs)
        s += std::to_string(r.start) + "+" + std::to_string(r.length) + ":" +
             std::to_string(r.attr) + (r.blank ? "b " : " ");
    return s;
}

TEST(AttributeRunsTest, Cases) {
    struct Case {
        std::u32string text;
        std::vector<uint8_t> attrs;
        std::string expected;
    };
    const Case cases[] = {
        {U"abc", {0x17, 0x17, 0x17}, "0+3:23 "},
        // A space joins whatever foreground it has, if the background agrees.
        {U"a b", {0x17, 0x1E, 0x17}, "0+3:23 "},
        {U"a b", {0x17, 0x27, 0x17}, "0+1:23 1+1:39b 2+1:23 "},
        {U"ab", {0x17, 0x1E}, "0+1:23 1+1:30 "},
        // Leading spaces take the foreground of the first letter.
        {U"  x", {0x10, 0x10, 0x1E}, "0+3:30 "},
        {U"   ", {0x10, 0x12, 0x1F}, "0+3:16b "},
        {U"", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<TCell> cells = Cells(c.text, c.attrs);
        EXPECT_EQ(Describe(SplitAttributeRuns(cells.data(), static_cast<int>(cells.size()))),
                  c.expected);
    }
}

TEST(PendingDamageTest, SpansGrowAndClip) {
    CPendingDamage d;
    d.SetSize(10, 5);
    d.Take();
    EXPECT_TRUE(d.Empty());
    d.Add({2, 1, 3, 2});
    d.Add({8, 1, 5, 1}); // clipped at the right edge
    d.Add({0, 7, 3, 1}); // below the screen: nothing
    CPendingDamage::TWork w = d.Take();
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(w.lines[1].begin, 2);
    EXPECT_EQ(w.lines[1].end, 10);
    EXPECT_EQ(w.lines[2].begin, 2);
    EXPECT_EQ(w.lines[2].end, 5);
    EXPECT_EQ(w.lines[0].begin, w.lines[0].end);
    EXPECT_EQ(w.lines[4].begin, w.lines[4].end);
}

TEST(PendingDamageTest, StaleCellsFollowAScroll) {
    CPendingDamage d;
    d.SetSize(10, 5);
    d.Take();
    d.Add({3, 3, 2, 1});           // stale pixels on line 3
    d.AddScroll({0, 0, 10, 5}, 2); // move everything up two lines
    CPendingDamage::TWork w = d.Take();
    ASSERT_EQ(w.scrolls.size(), 1u);
    EXPECT_EQ(w.scrolls[0].count, 2);
    EXPECT_EQ(w.lines[1].begin, 3); // the stale pixels are now on line 1
    EXPECT_EQ(w.lines[1].end, 5);
    EXPECT_EQ(w.lines[3].end - w.lines[3].begin, 2);

    d.Add({0, 0, 1, 1});
    d.AddScroll({0, 0, 10, 5}, -1); // down: line 0 -> 1
    w = d.Take();
    EXPECT_EQ(w.lines[1].begin, 0);
    EXPECT_EQ(w.lines[1].end, 1);
}

TEST(PendingDamageTest, ScrollOfAWholeRectangleIsARepaint) {
    CPendingDamage d;
    d.SetSize(10, 5);
    d.Take();
    d.AddScroll({0, 1, 10, 2}, 2);
    CPendingDamage::TWork w = d.Take();
    EXPECT_TRUE(w.scrolls.empty());
    EXPECT_EQ(w.lines[1].end - w.lines[1].begin, 10);
    EXPECT_EQ(w.lines[2].end - w.lines[2].begin, 10);
    EXPECT_EQ(w.lines[0].end - w.lines[0].begin, 0);
}

} // namespace
