// List boxes: paging, prefix search with its pause, choice codes, mouse and
// the two-row redraw.
#include "dialog_test_support.h"
#include "dialogs/dialog.h"
#include "dialogs/list_box_strings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The twelve items include apple at 2, abacus at 4 and Abbey at 7, which is what the prefix search
// tests use.
const char* const kItems[] = {"item01", "item02", "apple",  "item04", "abacus", "item06",
                              "item07", "Abbey",  "item09", "item10", "item11", "item12"};
constexpr int kCount = 12;
// Dialog (-1, 5, 44, 14): interior at (19, 6); the list at (1, 1) -> screen (20, 7).
constexpr int kListX = 20, kListY = 7;

// Time moves only through Advance, so the test controls exactly when the typed prefix runs out.
class CFakeClock : public IMonotonicClock {
public:
    TimePoint Now() const override { return m_now; }
    void Advance(std::chrono::milliseconds ms) { m_now += ms; }

private:
    TimePoint m_now{};
};

// Counts the item draws so the minimal redraw can be checked directly.
class CCountingList : public ListBoxString {
public:
    using ListBoxString::ListBoxString;
    // Counts each draw, then draws the item as usual.
    void DrawItem(int item, int row, bool highlighted) override {
        ++draws;
        ListBoxString::DrawItem(item, row, highlighted);
    }
    int draws = 0;
};

struct FiveRows : ::testing::Test {
    THeadlessScreen screen;
    int current = 0;
    Dialog dialog{-1, 5, 44, 14};
    CCountingList* list = nullptr;
    // "choice" is the code Run returns when Enter is pressed in the list; ChoiceCodes uses 42. The
    // list is 10 columns wide and 5 rows high.
    void Make(int choice) {
        list =
            dialog.Add<CCountingList>(1, 1, Group::Start, 10, 5, kItems, kCount, &current, choice);
    }
    std::string Shown(int row) { return screen.Text(kListX, kListY + row, 6); }
};

// End makes item 11 current, and the top becomes 11 - 4 = 7 so that the last item sits on the last
// row. PgUp moves the top back a page to 2 and keeps the highlight on the last row, so the current
// item is 2 + 4 = 6.
TEST_F(FiveRows, EndThenPgUpKeepsTheRow) {
    Make(0);
    screen.Keys("<End>");
    WhenIdle(screen, [&] {
        EXPECT_EQ(Shown(0), "Abbey ") << screen.Dump();
        EXPECT_EQ(Shown(4), "item12");
        EXPECT_EQ(current, 11);
        screen.Keys("<PgUp><Esc>");
    });
    dialog.Run();
    EXPECT_EQ(list->TopItem(), 2);
    EXPECT_EQ(Shown(0), "apple ");
    EXPECT_EQ(Shown(4), "item07");
    EXPECT_EQ(current, 6) << "the highlight stays on the last row";
    EXPECT_EQ(screen.AttrAt(kListX, kListY + 4), dialog.FocusColour());
}

// The first PgDn moves both the top and the current item by 5 rows. On the second, fewer than 5
// items remain below, so the current item goes to the last one, 11.
TEST_F(FiveRows, PagingAndEnds) {
    Make(0);
    screen.Keys("<Up><Esc>");
    dialog.Run();
    EXPECT_EQ(current, 0) << "Up on the first item does nothing";
    screen.Keys("<PgDn><Esc>");
    dialog.Run();
    EXPECT_EQ(list->TopItem(), 5);
    EXPECT_EQ(current, 5);
    screen.Keys("<PgDn><Esc>");
    dialog.Run();
    EXPECT_EQ(current, 11) << "less than a page left: to the last item";
    screen.Keys("<Down><Esc>");
    dialog.Run();
    EXPECT_EQ(current, 11) << "Down on the last item does nothing";
    screen.Keys("<Home><Esc>");
    dialog.Run();
    EXPECT_EQ(current, 0);
    EXPECT_EQ(list->TopItem(), 0);
}

// The earlier invalidations are taken and the counter is zeroed first. The second Down then draws
// only the old and the new highlighted rows, 1 and 2, and invalidates only those screen lines.
TEST_F(FiveRows, MovingInsideThePageRedrawsTwoRows) {
    Make(0);
    screen.Keys("<Down>");
    WhenIdle(screen, [&] {
        list->draws = 0;
        screen.Frontend().TakeInvalidations();
        screen.Keys("<Down>");
        WhenIdle(screen, [&] {
            EXPECT_EQ(list->draws, 2);
            const auto rects = screen.Frontend().TakeInvalidations();
            std::set<int> lines;
            for (const auto& r : rects)
                for (int l = r.line; l < r.line + r.height; ++l)
                    lines.insert(l);
            EXPECT_EQ(lines, (std::set<int>{kListY + 1, kListY + 2}));
            screen.Keys("<Esc>");
        });
    });
    dialog.Run();
    EXPECT_EQ(current, 2);
}

// The search starts at the current item, 5, and ignores case, so "ab" skips abacus at 4 and finds
// Abbey at 7. After a pause of 1500 ms the prefix starts over. The last step shows that Down
// starts a new prefix, and that the search wraps from item 8 round to apple at 2.
TEST_F(FiveRows, TypedPrefixWrapsIgnoresCaseAndExpires) {
    CFakeClock clock;
    Make(0);
    list->SetClock(&clock);
    current = 5;
    screen.Keys("ab<Esc>");
    dialog.Run();
    EXPECT_EQ(current, 7) << "from the current item on: Abbey";
    screen.Keys("a<Esc>");
    dialog.Run();
    EXPECT_EQ(current, 7) << "the prefix is now \"aba\": no item, nothing moves";
    clock.Advance(std::chrono::milliseconds(1500));
    screen.Keys("a<Esc>");
    dialog.Run();
    EXPECT_EQ(current, 7) << "after a pause the prefix restarts: \"a\" matches Abbey itself";
    screen.Keys("<Down>ap<Esc>");
    dialog.Run();
    EXPECT_EQ(current, 2) << "wraps round to apple";
}

TEST_F(FiveRows, ChoiceCodes) {
    Make(42);
    screen.Keys("<Down><Enter>");
    EXPECT_EQ(dialog.Run(), 42);
    EXPECT_EQ(current, 1);
}

// With kChoiceEveryKey, the list uses Down itself, and any key it does not use (here F3) ends Run
// with that key's code.
TEST(ListBox, EveryKeyEndsTheDialogWithChoiceMinusOne) {
    THeadlessScreen screen;
    int current = 0;
    Dialog dialog(-1, 5, 44, 14);
    dialog.Add<ListBoxString>(1, 1, Group::Start, 10, 5, kItems, kCount, &current,
                              ListBoxBase::kChoiceEveryKey);
    screen.Keys("<Down><F3>");
    EXPECT_EQ(dialog.Run(), static_cast<int>(Key::F3));
    EXPECT_EQ(current, 1);
    screen.Keys("<Enter>");
    EXPECT_EQ(dialog.Run(), 13) << "Enter gives the default code";
}

// A click selects the row under it, and a double click both selects and ends Run with the default
// code 13. Column kListX + 10, just right of the 10-column items, is a scroll column: a click on
// its bottom row moves the top down by one, and the current item 1 stays where it is.
TEST_F(FiveRows, MouseClickDoubleClickAndScrollColumn) {
    Make(0);
    screen.Click(kListX + 2, kListY + 3);
    screen.Keys("<Esc>");
    dialog.Run();
    EXPECT_EQ(current, 3);
    CConsole::TEvent e;
    e.type = CConsole::kEventDoubleClick;
    e.code = 1;
    e.column = kListX;
    e.line = kListY + 1;
    screen.PushEvent(e);
    EXPECT_EQ(dialog.Run(), 13);
    EXPECT_EQ(current, 1);
    // The column right of the items scrolls: its last row moves the view down.
    EXPECT_EQ(screen.Text(kListX + 10, kListY, 1), "\u25B2");
    screen.Click(kListX + 10, kListY + 4);
    screen.Keys("<Esc>");
    dialog.Run();
    EXPECT_EQ(list->TopItem(), 1);
    EXPECT_EQ(current, 1);
}

// With no items, every key is ignored, Esc ends with 27, and the bound index 99 is set to 0. With
// 12 items, an index of 40 is clamped to 11.
TEST(ListBox, EmptyListAndOutOfRangeIndex) {
    THeadlessScreen screen;
    int current = 99;
    Dialog dialog(-1, 5, 44, 14);
    dialog.Add<ListBoxString>(1, 1, Group::Start, 10, 5, kItems, 0, &current, 0);
    screen.Keys("<Down><End><PgDn>x<Esc>");
    EXPECT_EQ(dialog.Run(), 27);
    EXPECT_EQ(current, 0);
    int index = 40;
    Dialog other(-1, 5, 44, 14);
    other.Add<ListBoxString>(1, 1, Group::Start, 10, 5, kItems, kCount, &index, 0);
    screen.Keys("<Esc>");
    other.Run();
    EXPECT_EQ(index, 11) << "the bound index is clamped to the last item";
}

} // namespace
