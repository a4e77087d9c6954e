// Cell writes: clipping, the character mapping, minimal redraw, fills,
// scrolling and deferred drawing.
#include "console_fixture.h"

#include <gtest/gtest.h>

// The "hello" written before the resize must be gone afterwards: all 12×4 cells come back as
// spaces with attribute 7, so content does not carry over a resize. The front-end's column count
// follows the new size too.
TEST(Cells, SetSizeGivesBlankCellsAndRejectsEmptySizes) {
    TConsoleFixture f(10, 3);
    f.console->WriteString(0, 0, std::u32string_view(U"hello"), 0x1F);
    ASSERT_TRUE(f.console->SetSize(12, 4));
    EXPECT_EQ(f.console->Columns(), 12);
    EXPECT_EQ(f.console->Lines(), 4);
    EXPECT_EQ(f.frontend->Columns(), 12);
    for (const TCell& c : f.console->ReadCells(0, 0, 12, 4))
        EXPECT_EQ(c, (TCell{U' ', 7}));
    // A zero width is refused, and the earlier 12 columns stay in place.
    EXPECT_FALSE(f.console->SetSize(0, 5));
    EXPECT_EQ(f.console->Columns(), 12);
}

TEST(Cells, WritesAreCutAtTheRightEdgeAndNeverWrap) {
    TConsoleFixture f(10, 3);
    f.console->WriteString(7, 0, std::u32string_view(U"abcdef"), 7);
    EXPECT_EQ(f.Row(0), U"       abc");
    EXPECT_EQ(f.Row(1), U"          ");
    // Drains the invalidation from the first write so the count below covers only the three writes
    // that follow.
    f.frontend->TakeInvalidations();
    f.console->WriteString(10, 1, std::u32string_view(U"x"), 7);
    f.console->WriteString(0, 3, std::u32string_view(U"x"), 7);
    // From column -2, 'x' and 'y' fall left of the screen and only 'z' reaches column 0. This is
    // the one invalidation counted below.
    f.console->WriteString(-2, 2, std::u32string_view(U"xyz"), 7);
    EXPECT_EQ(f.Row(2), U"z         ");
    EXPECT_EQ(f.frontend->TakeInvalidations().size(), 1u);
}

TEST(Cells, ControlCharactersAreStoredAsGlyphs) {
    TConsoleFixture f(40, 2);
    std::u32string text;
    // Characters 1..31 fill columns 0..30, so column n holds the glyph for character n+1. For
    // example, column 6 holds character 7.
    for (char32_t c = 1; c < 32; ++c)
        text += c;
    f.console->WriteString(0, 0, text, 7);
    EXPECT_EQ(f.console->CellAt(0, 0).ch, U'\u263A');
    EXPECT_EQ(f.console->CellAt(6, 0).ch, U'\u2022');
    EXPECT_EQ(f.console->CellAt(19, 0).ch, U'\u00B6');
    EXPECT_EQ(f.console->CellAt(30, 0).ch, U'\u25BC');
    // Per the expectation, 127, 128 and 159 all show the same glyph, while 160 keeps its own
    // character.
    const std::u32string high = {127, 128, 159, 160};
    f.console->WriteString(0, 1, high, 7);
    EXPECT_EQ(f.Row(1).substr(0, 4), U"\u2302\u2302\u2302\u00A0");
    // A character 0 ends the string.
    f.console->WriteString(10, 1, std::u32string_view(U"ab\0cd", 5), 7);
    EXPECT_EQ(f.Row(1).substr(10, 4), U"ab  ");
}

TEST(Cells, EightBitTextUsesTheConsoleCodePage) {
    TConsoleFixture f(10, 1);
    f.console->WriteString8(0, 0,
                            "\x82\xC9"
                            "A",
                            7); // cp850: e acute, double corner
    EXPECT_EQ(f.Row(0).substr(0, 3), U"\u00E9\u2554A");
}

TEST(Cells, IdenticalWritesAskForNoRedraw) {
    TConsoleFixture f(20, 2);
    f.console->WriteString(2, 1, std::u32string_view(U"same"), 0x1E);
    EXPECT_EQ(f.frontend->TakeInvalidations(), (std::vector<TCellRect>{{2, 1, 4, 1}}));
    // Each call up to WriteCellString leaves the cells as they are. That covers the same text, the
    // same attribute, a zero-length run, a fill over cells already matching it, and 's','a' over
    // the 's','a' already at columns 2..3, with the {0, 0} cell ending the list.
    f.console->WriteString(2, 1, std::u32string_view(U"same"), 0x1E);
    f.console->SetAttributes(2, 1, 4, 0x1E);
    f.console->SetAttributes(2, 1, 0, 0x70);
    f.console->FillRect(10, 0, 5, 2, 7);
    const TCell cells[] = {{U's', 0x1E}, {U'a', 0x1E}, {0, 0}};
    f.console->WriteCellString(2, 1, cells);
    EXPECT_TRUE(f.frontend->TakeInvalidations().empty());
    // Only a changed attribute is repainted.
    f.console->SetAttributes(0, 1, 20, 0x1E);
    EXPECT_EQ(f.frontend->TakeInvalidations(), (std::vector<TCellRect>{{0, 1, 20, 1}}));
    EXPECT_EQ(f.console->CellAt(3, 1), (TCell{U'a', 0x1E}));
}

TEST(Cells, RectangleCopiesAndRepeats) {
    TConsoleFixture f(8, 4);
    // 100 cells are asked for, but only columns 5..7 remain on the line, so three are written.
    f.console->WriteRepeated(5, 0, 100, TCell{U'-', 0x30});
    EXPECT_EQ(f.Row(0), U"     ---");
    // A 3×2 block read from (4, 0) comes back row by row: " --" and then three blanks, six cells
    // in all.
    const std::vector<TCell> block = f.console->ReadCells(4, 0, 3, 2);
    ASSERT_EQ(block.size(), 6u);
    f.console->WriteCells(0, 2, 3, 2, block.data());
    EXPECT_EQ(f.Row(2), U" --     ");
    EXPECT_EQ(f.console->CellAt(1, 2).attr, 0x30);
    // Reading outside the screen gives blanks instead of touching memory there.
    const std::vector<TCell> outside = f.console->ReadCells(6, 3, 4, 2);
    ASSERT_EQ(outside.size(), 8u);
    EXPECT_EQ(outside[7], (TCell{U' ', 7}));
}

TEST(Cells, ClearUsesTheDefaultAttribute) {
    TConsoleFixture f(4, 2);
    // Clear must use this attribute, not the 7 the fixture starts with, and it must wipe the 0x4F
    // text.
    f.console->SetDefaultAttr(0x17);
    f.console->WriteString(0, 0, std::u32string_view(U"ab"), 0x4F);
    f.console->Clear();
    for (const TCell& c : f.console->ReadCells(0, 0, 4, 2))
        EXPECT_EQ(c, (TCell{U' ', 0x17}));
}

TEST(Cells, ScrollMovesCellsAndFillsTheVacatedLines) {
    TConsoleFixture f(6, 5);
    for (int l = 0; l < 5; ++l)
        f.console->WriteString(0, l, std::u32string(6, static_cast<char32_t>(U'0' + l)), 7);
    f.frontend->TakeInvalidations();
    f.console->ScrollUp(1, 1, 3, 3, 1, 0x20);
    EXPECT_EQ(f.Row(0), U"000000");
    EXPECT_EQ(f.Row(1), U"122211");
    EXPECT_EQ(f.Row(2), U"233322");
    EXPECT_EQ(f.Row(3), U"3   33");
    EXPECT_EQ(f.console->CellAt(2, 3).attr, 0x20);
    // The front-end gets one scroll request naming the same rectangle and count.
    const auto scrolls = f.frontend->TakeScrolls();
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].rect, (TCellRect{1, 1, 3, 3}));
    EXPECT_EQ(scrolls[0].count, 1);
    f.console->ScrollDown(0, 0, 6, 5, 2, 7);
    EXPECT_EQ(f.Row(0), U"      ");
    EXPECT_EQ(f.Row(2), U"000000");
    EXPECT_EQ(f.Row(4), U"233322");
    // A count past the height clears the rectangle.
    f.console->ScrollUp(0, 0, 6, 5, 99, 7);
    EXPECT_EQ(f.Row(4), U"      ");
}

TEST(Cells, DeferredDrawingCollectsOneDirtyRectangle) {
    TConsoleFixture f(20, 10);
    f.console->BeginUpdate();
    f.console->BeginUpdate();
    f.console->WriteString(1, 1, std::u32string_view(U"a"), 7);
    f.console->WriteString(5, 4, std::u32string_view(U"bc"), 7);
    f.console->ScrollUp(0, 8, 20, 2, 1, 7);
    EXPECT_EQ(f.console->DirtyRect(), (TCellRect{0, 1, 20, 9}));
    // At depth one nothing reaches the front-end, not even the scroll.
    f.console->EndUpdate();
    EXPECT_TRUE(f.frontend->TakeInvalidations().empty());
    EXPECT_TRUE(f.frontend->TakeScrolls().empty());
    // Leaving the outer level sends the merged box as a single invalidation.
    f.console->EndUpdate();
    EXPECT_EQ(f.frontend->TakeInvalidations(), (std::vector<TCellRect>{{0, 1, 20, 9}}));
    f.console->EndUpdate(); // unbalanced: harmless
    EXPECT_EQ(f.console->UpdateDepth(), 0);
}

TEST(Cells, HiddenWindowIsRepaintedOnceWhenShownAgain) {
    TConsoleFixture f(10, 3);
    // Unlike BeginUpdate, the second unmap does not stack: one HandleMap brings the depth back to
    // 0 and delivers one repaint covering the write made while hidden.
    f.console->HandleUnmap();
    f.console->HandleUnmap();
    f.console->WriteString(0, 0, std::u32string_view(U"x"), 7);
    EXPECT_TRUE(f.frontend->TakeInvalidations().empty());
    f.console->HandleMap();
    EXPECT_EQ(f.frontend->TakeInvalidations().size(), 1u);
    EXPECT_EQ(f.console->UpdateDepth(), 0);
}

TEST(Cursor, SnapshotShowsTheCursorOnlyInTheVisibleBlinkPhase) {
    TConsoleFixture f(10, 3);
    f.console->SetCursorSize(20);
    f.console->SetCursorPos(3, 1);
    auto shot = f.console->SnapshotForDraw({0, 0, 10, 3});
    EXPECT_EQ(shot.cursorColumn, 3);
    EXPECT_EQ(shot.cursorSize, 20);
    // BlinkTick returns whether that tick needs a repaint. Of six ticks, two do, and after them
    // the cursor cell reports size 0, the hidden phase.
    int repaints = 0;
    for (int tick = 0; tick < 6; ++tick)
        repaints += f.console->BlinkTick();
    EXPECT_EQ(repaints, 2); // phases 0 and 5
    EXPECT_EQ(f.console->SnapshotForDraw({3, 1, 1, 1}).cursorSize, 0);
    f.console->SetCursorPos(4, 1); // restarts the blink
    // Because the blink restarts, the new cell shows the full size at once.
    EXPECT_EQ(f.console->SnapshotForDraw({4, 1, 1, 1}).cursorSize, 20);
    // A size of 0 hides the cursor whatever the blink phase.
    f.console->SetCursorSize(0);
    EXPECT_EQ(f.console->SnapshotForDraw({4, 1, 1, 1}).cursorSize, 0);
}

TEST(Console, TitleIconsBeepAndClipboardReachTheFrontend) {
    TConsoleFixture f(10, 3);
    EXPECT_EQ(f.frontend->Title(), "OX/L");
    f.console->SetRemoteHost("box");
    f.console->SetTitle(std::u32string_view(U"/home/\u00FC"));
    // The host name is prefixed, and the title reaches the front-end as UTF-8: ü becomes C3 BC.
    EXPECT_EQ(f.frontend->Title(), "Remote (box) /home/\xC3\xBC");
    f.console->SetIconList({"a.png", "b.svg"});
    EXPECT_EQ(f.frontend->Icons().size(), 2u);
    f.console->Beep();
    EXPECT_EQ(f.frontend->Beeps(), 1);
    // The 8-bit text goes through the console code page into UTF-8, so each 0x82 becomes the same
    // é as in the code-page test.
    f.console->CopyToClipboard8("\x82t\x82");
    EXPECT_EQ(f.frontend->Clipboard(), "\xC3\xA9t\xC3\xA9");
    f.frontend->SetClipboardText("\xE2\x82\xAC 5");
    // Pasting decodes the front-end's UTF-8 back into UTF-32.
    EXPECT_EQ(f.console->PasteFromClipboard(), U"\u20AC 5");
}

namespace {
// A front-end that still delivers input while it is being torn down, as a
// window thread does until it is joined.
class CLateInputFrontend : public CHeadlessFrontend {
public:
    // Holds a reference to the test's flag, which must outlive the front-end.
    explicit CLateInputFrontend(bool& queueUsable) : m_queueUsable(queueUsable) {}
    // This runs while CConsole destroys its front-end. It feeds a key and a button-held motion,
    // then records whether the queue holds both and the grid still reports 10 columns. That holds
    // only if the console's queue and cells are still alive at this point.
    ~CLateInputFrontend() override {
        if (!m_console) return;
        m_console->HandleKey({0xFFBE, 0, 67, true, 0}); // F1
        m_console->HandleMotion(9, 17, 0, 1);
        m_queueUsable = m_console->Events().Size() == 2 && m_console->Columns() == 10;
    }
    // Set only after the console exists, because the console is built from the front-end. While it
    // is null the destructor feeds nothing.
    CConsole* m_console = nullptr;

private:
    bool& m_queueUsable;
};
} // namespace

TEST(Console, FrontendStopsBeforeTheConsoleMembersGo) {
    bool queueUsable = false;
    auto frontend = std::make_unique<CLateInputFrontend>(queueUsable);
    // The console takes ownership, so a raw pointer is kept to wire the front-end back to it.
    CLateInputFrontend* raw = frontend.get();
    auto console = std::make_unique<CConsole>(std::move(frontend), 10, 3);
    raw->m_console = console.get();
    // Destroying the console destroys the front-end too, which runs the check above.
    console.reset();
    EXPECT_TRUE(queueUsable) << "the front-end outlived the event queue or the cells";
}

TEST(Console, MouseCellsFollowTheMetricsOfTheLatestSetSize) {
    TConsoleFixture f(10, 3);
    const TFontMetrics m = f.console->CellMetrics();
    EXPECT_EQ(m.cellWidth, CHeadlessFrontend::kCellWidth);
    EXPECT_EQ(m.cellHeight, CHeadlessFrontend::kCellHeight);
    f.console->HandleButton(CConsole::ButtonKind::DoublePress, 1, 3 * m.cellWidth + 1,
                            2 * m.cellHeight - 1, 0);
    TMouseRecord r;
    ASSERT_EQ(f.console->GetKey(&r, 0), Key::Mouse);
    EXPECT_EQ(r.column, 3);
    EXPECT_EQ(r.line, 1);
}
