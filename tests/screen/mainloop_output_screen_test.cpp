// The panels over the command-output screen (Ctrl+O, a panel switched off,
// size changes), full width, and where the text cursor stands.
#include "mainloop_fixture.h"

namespace {

class OutputScreenTest : public MainLoopTest {
protected:
    // Output as a command would leave it: panels hidden, lines written by
    // teletype just above the command line.
    void WriteOutput(const char* text) {
        m_loop->SetPanelsHidden(true);
        m_loop->Relayout();
        m_screen.Console().SetCursorPos(0, m_screen.Console().Lines() - 3);
        m_screen.Console().TeletypeWrite(text);
    }
    bool PanelFrameShown() { return m_screen.Text(0, 0, 1) == "\u2554"; }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int line = 0; line < m_screen.Console().Lines(); ++line)
            rows.push_back(m_screen.Row(line));
        return rows;
    }
};

TEST_F(OutputScreenTest, CtrlOShowsTheOutputUnderThePanelsAndBringsThemBack) {
    ASSERT_TRUE(PanelFrameShown());
    WriteOutput("make: all done\n");
    m_loop->SetPanelsHidden(false);
    Run("");
    ASSERT_TRUE(PanelFrameShown()) << m_screen.Dump();
    EXPECT_FALSE(m_screen.Find("all done"));
    Run("<Ctrl-O>");
    EXPECT_FALSE(PanelFrameShown()) << m_screen.Dump();
    int column = 0, line = 0;
    ASSERT_TRUE(m_screen.Find("make: all done", &column, &line)) << m_screen.Dump();
    EXPECT_EQ(line, 22);
    // The command line and the key bar stay.
    EXPECT_EQ(m_screen.RowTrimmed(23), m_dir + ">");
    EXPECT_EQ(m_screen.Text(0, 24, 1), "1");
    // Hidden panels take no keys.
    Run("<Down><Down><Tab><Ins>");
    EXPECT_EQ(m_loop->Panel(0).Model().Cursor(), 0);
    EXPECT_EQ(m_loop->ActiveSide(), 0);
    EXPECT_EQ(m_loop->Panel(0).Model().TaggedCount(), 0);
    // The menu item does the same as the key.
    Run("<Ctrl-O>");
    EXPECT_TRUE(PanelFrameShown());
    m_loop->Dispatch(Key::CtrlLetter('o'), TMouseRecord{});
    Run("");
    EXPECT_TRUE(m_screen.Find("make: all done"));
}

TEST_F(OutputScreenTest, APanelSwitchedOffShowsTheOutputBelowIt) {
    WriteOutput("left half text\n");
    m_loop->SetPanelsHidden(false);
    Run("<Ctrl-F1>");
    int column = -1, line = -1;
    ASSERT_TRUE(m_screen.Find("left half text", &column, &line)) << m_screen.Dump();
    EXPECT_EQ(column, 0);
    // The right panel is drawn and active.
    EXPECT_EQ(m_screen.Text(40, 0, 1), "\u2554");
    EXPECT_EQ(m_loop->ActiveSide(), 1);
    // Switching it back on covers the text again.
    Run("<Ctrl-F1>");
    EXPECT_FALSE(m_screen.Find("left half text")) << m_screen.Dump();
}

TEST_F(OutputScreenTest, OutputSurvivesTheLineSwitchAtTheBottom) {
    WriteOutput("newest output\n");
    m_loop->SetPanelsHidden(false);
    Run("<Alt-F9>");
    ASSERT_EQ(m_screen.Console().Lines(), 50);
    Run("<Ctrl-O>");
    int line = -1;
    ASSERT_TRUE(m_screen.Find("newest output", nullptr, &line)) << m_screen.Dump();
    EXPECT_EQ(line, 47);
    Run("<Alt-F9>");
    ASSERT_EQ(m_screen.Console().Lines(), 25);
    ASSERT_TRUE(m_screen.Find("newest output", nullptr, &line)) << m_screen.Dump();
    EXPECT_EQ(line, 22);
}

TEST_F(OutputScreenTest, FullWidthPanelAloneIsDrawnAndTakesTheKeys) {
    // The key, and the Left menu's "Full Width" item.
    for (const char* keys : {"<Ctrl-Shift-F1>", "<F9><Enter>h"}) {
        SCOPED_TRACE(keys);
        Run(keys);
        ASSERT_EQ(m_loop->Panel(0).WidthMode(), kWidthFull);
        // Tab cannot make the hidden panel active; cursor keys and Ins act on
        // the panel shown.
        Run("<Tab><Down><Down><Ins>");
        EXPECT_EQ(m_loop->ActiveSide(), 0);
        EXPECT_EQ(m_loop->Panel(0).Model().Cursor(), 3);
        EXPECT_EQ(m_loop->Panel(1).Model().Cursor(), 0);
        EXPECT_EQ(m_loop->Panel(1).Model().TaggedCount(), 0);
        // One frame across the screen; nothing of the other panel in it: the
        // screen drawn key by key is the screen drawn whole.
        EXPECT_EQ(m_screen.Text(0, 0, 1), "\u2554");
        EXPECT_EQ(m_screen.Text(79, 0, 1), "\u2557");
        EXPECT_NE(m_screen.Text(39, 0, 1), "\u2557");
        const std::vector<std::string> incremental = Rows();
        m_loop->Relayout();
        EXPECT_EQ(Rows(), incremental) << m_screen.Dump();
        Run("<Ctrl-Shift-F1>");
        EXPECT_EQ(m_loop->Panel(0).WidthMode(), kWidthHalf);
        EXPECT_EQ(m_screen.Text(40, 0, 1), "\u2554");
        Run("<Tab>");
        EXPECT_EQ(m_loop->ActiveSide(), 1);
        Run("<Tab><Home>");
        m_loop->Panel(0).Model().SetCursor(0);
    }
    // The right panel full width from the active left one: the right one
    // becomes active, the left one waits hidden.
    Run("<Ctrl-Shift-F2><Down>");
    EXPECT_EQ(m_loop->ActiveSide(), 1);
    EXPECT_EQ(m_loop->Panel(1).Model().Cursor(), 1);
    EXPECT_EQ(m_screen.Text(0, 0, 1), "\u2554");
    EXPECT_NE(m_screen.Text(40, 0, 1), "\u2554");
}

TEST_F(OutputScreenTest, QuickSearchPutsTheCursorAfterItsText) {
    Run("<Alt-g>");
    CPanelView& view = m_loop->Panel(0).View();
    ASSERT_TRUE(view.QuickSearchActive());
    int column = 0, line = 0;
    m_screen.Console().GetCursorPos(column, line);
    int expectedColumn = 0, expectedLine = 0;
    ASSERT_TRUE(view.CursorPosition(expectedColumn, expectedLine));
    EXPECT_EQ(line, view.StatusLine());
    EXPECT_EQ(line, expectedLine);
    EXPECT_EQ(column, expectedColumn);
    EXPECT_EQ(m_screen.Text(column - 9, line, 9), "Search: g") << m_screen.Dump();
    // When the search ends the cursor is back on the command line.
    Run("<Esc>");
    m_screen.Console().GetCursorPos(column, line);
    EXPECT_EQ(line, 23);
    EXPECT_EQ(column, static_cast<int>(m_screen.RowTrimmed(23).size()));
}

} // namespace
