// Screen windows: placement, frame, shadow, and exact restoration.
#include "console/colours.h"
#include "console/win.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

// The cases show that a negative x or y selects a placement while rw and bh then act as a size.
// With x = -1 the 44 columns are centred on 80: (80 - 44) / 2 = 18, and the right edge is 18 + 43
// = 61. With y = -2 the height is 10 and the top is 7, which is (25 - 10) / 2 rounded down. With y
// = -1 a height of 4 ends at the last line, 24. With y = -3 the top is 7, which is (25 - 4) / 3.
// When x or y is given as is, rw and bh act as the right and bottom lines.
TEST(Win, PlacementRules) {
    TConsoleFixture f(80, 25);
    struct TCase {
        int x, y, rw, bh;
        int left, top, right, bottom;
    };
    const TCase cases[] = {
        {-1, 5, 44, 14, 18, 5, 61, 14}, // centred, 44 wide
        {3, -2, 10, 10, 3, 7, 10, 16},  // y = -2 centres vertically
        {3, -1, 10, 4, 3, 21, 10, 24},  // y = -1: at the bottom
        {3, -3, 10, 4, 3, 7, 10, 10},   // y = -3: a third of the way down
    };
    for (const TCase& c : cases) {
        // A frame colour of -1 draws no frame.
        Win w(*f.console, c.x, c.y, c.rw, c.bh, 0x30, -1);
        EXPECT_EQ(w.Left(), c.left);
        EXPECT_EQ(w.Top(), c.top);
        EXPECT_EQ(w.Right(), c.right);
        EXPECT_EQ(w.Bottom(), c.bottom);
    }
}

TEST(Win, FrameShadowAndRestore) {
    TConsoleFixture f(20, 8);
    for (int l = 0; l < 8; ++l)
        for (int c = 0; c < 20; ++c) {
            const TCell cell{static_cast<char32_t>(U'a' + (c + l) % 26),
                             l % 2 ? uint8_t(0x1F) : uint8_t(0x17)};
            f.console->WriteCells(c, l, 1, 1, &cell);
        }
    const std::vector<TCell> before = f.console->ReadCells(0, 0, 20, 8);
    ShadowsEnabled() = true;
    {
        Win w(*f.console, 2, 1, 9, 4, 0x30, 0x3F);
        ASSERT_TRUE(w.HasShadow());
        EXPECT_EQ(f.Row(1).substr(2, 8), U"\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2557");
        EXPECT_EQ(f.Row(2).substr(2, 8), U"\u2551      \u2551");
        EXPECT_EQ(f.Row(4).substr(2, 8), U"\u255A\u2550\u2550\u2550\u2550\u2550\u2550\u255D");
        EXPECT_EQ(f.console->CellAt(3, 2).attr, 0x30);
        EXPECT_EQ(f.console->CellAt(2, 2).attr, 0x3F);
        // Shadow: characters kept, bright white on blue -> grey on black, grey -> dark grey.
        EXPECT_EQ(f.console->CellAt(10, 2).ch, before[2 * 20 + 10].ch);
        // The shadow keeps each character and maps the attribute: 0x1F becomes 0x07 and 0x17
        // becomes 0x08.
        EXPECT_EQ(f.console->CellAt(10, 3).attr, 0x07); // line 3 was 0x1F
        EXPECT_EQ(f.console->CellAt(11, 2).attr, 0x08); // line 2 was 0x17
        EXPECT_EQ(f.console->CellAt(4, 5).attr, 0x1F & 0x07);
        EXPECT_EQ(f.console->CellAt(3, 5).attr, 0x1F) << "the shadow line starts 2 columns right";
        EXPECT_EQ(f.console->CellAt(10, 1).attr, 0x1F) << "the shadow column starts one line down";
        // Text position (1, 0) is counted from the interior at screen (3, 2), so "hi" occupies
        // columns 4 and 5. WriteX is then 3, that is 1 plus 2 characters, and ClearToEnd blanks
        // screen columns 6 to 8 and stops at the frame in column 9.
        w.WriteText(1, 0, "hi", 0x3E);
        EXPECT_EQ(f.Row(2).substr(3, 4), U" hi ");
        EXPECT_EQ(w.WriteX(), 3);
        w.ClearToEnd(0x30);
        EXPECT_EQ(f.Row(2).substr(6, 4), U"   \u2551");
        // A title position of -1 centres the title between the corners: the 3-character title in
        // the 6 top columns gives an offset of (6 - 3) / 2 = 1.
        w.SetTitle(-1, " T ");
        EXPECT_EQ(f.Row(1).substr(2, 8), U"\u2554\u2550 T \u2550\u2550\u2557");
        {
            Win inner(*f.console, 0, 0, 19, 7, 0x40, 0x4F);
            EXPECT_FALSE(inner.HasShadow()) << "no room at the screen edge";
        }
        // Hiding brings back exactly the cells in "before", even after the inner window was drawn
        // over this one and destroyed.
        w.Hide(true);
        EXPECT_EQ(f.console->ReadCells(0, 0, 20, 8), before);
        w.Hide(false);
        EXPECT_EQ(f.console->CellAt(2, 1).ch, U'\u2554');
    }
    EXPECT_EQ(f.console->ReadCells(0, 0, 20, 8), before);

    // Destroyed while hidden: the window does not come back.
    {
        Win w(*f.console, 2, 1, 9, 4, 0x30, 0x3F);
        w.Hide(true);
        f.console->WriteString(0, 7, std::u32string_view(U"later"), 0x4E);
    }
    const std::vector<TCell> after = f.console->ReadCells(0, 0, 20, 7);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));
    EXPECT_EQ(f.Row(7).substr(0, 5), U"later");
}

// Only the last construction gets a shadow. The others fail one condition each: shadows are
// switched off globally, WinShadow::None is passed, or there is no frame colour (-1).
TEST(Win, NoShadowWhenSwitchedOffOrUnframed) {
    TConsoleFixture f(20, 8);
    ShadowsEnabled() = false;
    EXPECT_FALSE(Win(*f.console, 1, 1, 5, 3, 0x30, 0x30).HasShadow());
    ShadowsEnabled() = true;
    EXPECT_FALSE(Win(*f.console, 1, 1, 5, 3, 0x30, 0x30, WinShadow::None).HasShadow());
    EXPECT_FALSE(Win(*f.console, 1, 1, 5, 3, 0x30, -1).HasShadow());
    EXPECT_TRUE(Win(*f.console, 1, 1, 5, 3, 0x30, 0x30).HasShadow());
}

TEST(Win, UnfilledWindowKeepsTheScreenAndScrolls) {
    TConsoleFixture f(10, 5);
    f.console->SetDefaultAttr(0x07);
    f.console->WriteString(0, 1, std::u32string_view(U"abcdefghij"), 0x1B);
    f.console->WriteString(0, 2, std::u32string_view(U"0123456789"), 0x1B);
    Win w(*f.console, 0, 0, 9, 4, -1, -1);
    EXPECT_EQ(w.Colour(), 0x07);
    EXPECT_EQ(f.Row(1), U"abcdefghij");
    w.Scroll(0, 1, 10, 2, 1);
    EXPECT_EQ(f.Row(1), U"0123456789");
    EXPECT_EQ(f.console->CellAt(0, 2), (TCell{U' ', 0x07}));
    w.Scroll(0, 1, 10, 2, -1);
    EXPECT_EQ(f.Row(2), U"0123456789");
}
