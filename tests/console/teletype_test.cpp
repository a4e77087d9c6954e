// Terminal-like output at the cursor.
#include "console_fixture.h"

#include <gtest/gtest.h>

// The tab at column 2 moves the cursor to column 8, so "c" lands there and the cursor ends at 9.
// Columns 2 to 7 are left as blanks.
TEST(Teletype, TabsCarriageReturnBackspaceAndWrap) {
    TConsoleFixture f(12, 4);
    f.console->SetCursorPos(0, 0);
    f.console->TeletypeWrite("ab\tc");
    EXPECT_EQ(f.Row(0), U"ab      c   ");
    int col = 0, line = 0;
    f.console->GetCursorPos(col, line);
    EXPECT_EQ(col, 9);
    // The carriage return goes back to column 0, X is written there, the backspace steps back onto
    // it, and Y overwrites it. The \x01 leaves no cell behind, and the two UTF-8 bytes become the
    // single character U+00FC in column 1.
    f.console->TeletypeWrite("\rX\bY\x01\xC3\xBC");
    EXPECT_EQ(f.Row(0), U"Y\u00FC      c   ");
    f.console->TeletypeWrite("\n0123456789abXY");
    EXPECT_EQ(f.Row(1), U"0123456789ab");
    EXPECT_EQ(f.Row(2), U"XY          ");
    f.console->GetCursorPos(col, line);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(line, 2);
}

// Four lines on a 3-line screen scroll once, so "one" moves into the scrollback. The cells the
// scroll clears take the default attribute 0x17, as the check on cell (5, 2) shows.
TEST(Teletype, LineFeedOnTheLastLineScrollsIntoTheScrollback) {
    TConsoleFixture f(6, 3);
    f.console->SetDefaultAttr(0x17);
    f.console->SetCursorPos(0, 0);
    f.console->TeletypeWrite("one\ntwo\nthree\nfour");
    EXPECT_EQ(f.Row(0), U"two   ");
    EXPECT_EQ(f.Row(1), U"three ");
    EXPECT_EQ(f.Row(2), U"four  ");
    EXPECT_EQ(f.console->CellAt(5, 2).attr, 0x17);
    const CScrollback& kept = f.console->Scrollback();
    ASSERT_EQ(kept.Count(), 1u);
    std::u32string gone;
    for (const TCell& cell : kept.Line(0))
        gone += cell.ch;
    EXPECT_EQ(gone, U"one   ");
    // Deferred for the whole write: one repaint, no pixel scrolls.
    EXPECT_TRUE(f.frontend->TakeScrolls().empty());
}

// While a terminal session is attached, the written bytes go to its WriteText unchanged and the
// screen stays blank.
TEST(Teletype, TextGoesToAnAttachedTerminalSession) {
    struct TSession : ITerminalSession {
        std::string text;
        void WriteText(std::string_view utf8) override { text += utf8; }
        void Key(TKeyCode, uint32_t) override {}
        void Character(char32_t) override {}
    } session;
    TConsoleFixture f(6, 3);
    f.console->SetTerminalSession(&session);
    f.console->TeletypeWrite("ls\n");
    EXPECT_EQ(session.text, "ls\n");
    EXPECT_EQ(f.Row(0), U"      ");
}
