// The output screen kept under a cover, and the scroll-back fed by teletype
// output and by size changes.
#include "console/output_screen.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

namespace {

std::u32string LineText(const std::vector<TCell>& cells) {
    std::u32string s;
    for (const TCell& c : cells)
        s += c.ch;
    return s;
}

TEST(OutputScreenTest, CoverKeepsTheCellsAndUncoverPutsThemBack) {
    TConsoleFixture f(8, 5);
    f.console->WriteString(0, 0, std::u32string_view(U"out one"), 0x17);
    f.console->WriteString(0, 2, std::u32string_view(U"out two"), 0x07);
    f.console->WriteString(0, 4, std::u32string_view(U"keybar"), 0x30);
    COutputScreen output(*f.console);
    output.Cover(4);
    EXPECT_TRUE(output.Covered());
    // The cover draws over the top lines; the key bar line is not kept.
    f.console->FillRect(0, 0, 8, 4, 0x1B);
    f.console->WriteString(0, 4, std::u32string_view(U"newbar"), 0x30);
    // Restore shows the kept cells while the cover stays.
    output.Restore();
    EXPECT_EQ(f.Row(0), U"out one ");
    EXPECT_EQ(f.console->CellAt(0, 0).attr, 0x17);
    f.console->FillRect(0, 0, 8, 4, 0x1B);
    output.Uncover();
    EXPECT_FALSE(output.Covered());
    EXPECT_EQ(f.Row(0), U"out one ");
    EXPECT_EQ(f.Row(2), U"out two ");
    EXPECT_EQ(f.Row(4), U"newbar  ");
    // Uncovering twice writes nothing more.
    f.console->WriteString(0, 0, std::u32string_view(U"later"), 0x07);
    output.Uncover();
    EXPECT_EQ(f.Row(0), U"laterne ");
}

TEST(OutputScreenTest, ResizeKeepsTheNewestLinesAtTheBottom) {
    TConsoleFixture f(6, 4);
    f.console->SetDefaultAttr(0x07);
    for (int l = 0; l < 4; ++l)
        f.console->WriteString(0, l, std::u32string(1, U'a' + l) + U"line", 0x07);
    COutputScreen output(*f.console);
    output.Cover(4);
    // Taller: blank lines come on top, the output stays at the bottom.
    output.Resize(8, 6);
    EXPECT_EQ(output.CellAt(0, 0).ch, U' ');
    EXPECT_EQ(output.CellAt(0, 2).ch, U'a');
    EXPECT_EQ(output.CellAt(0, 5).ch, U'd');
    EXPECT_EQ(output.CellAt(6, 5).ch, U' '); // new columns are blank
    // Shorter: the oldest lines leave at the top, into the scroll-back.
    f.console->Scrollback().Clear();
    output.Resize(4, 2);
    EXPECT_EQ(output.CellAt(0, 0).ch, U'c');
    EXPECT_EQ(output.CellAt(0, 1).ch, U'd');
    const CScrollback& back = f.console->Scrollback();
    ASSERT_EQ(back.Count(), 4u);
    EXPECT_EQ(LineText(back.Line(2)), U"aline   ");
    EXPECT_EQ(LineText(back.Line(3)), U"bline   ");
    // Written back into a console of that size.
    ASSERT_TRUE(f.console->SetSize(4, 3));
    output.Uncover();
    EXPECT_EQ(f.Row(0), U"clin");
    EXPECT_EQ(f.Row(1), U"dlin");
}

TEST(ScrollbackTest, RecordingSwitchAndTemporaryLines) {
    TConsoleFixture f(4, 2);
    CScrollback& back = f.console->Scrollback();
    f.console->SetCursorPos(0, 1);
    f.console->TeletypeWrite("a\nb\n");
    ASSERT_EQ(back.Count(), 2u);
    // Switched off, lines leaving the screen are lost.
    back.SetRecording(false);
    f.console->TeletypeWrite("c\nd\n");
    EXPECT_EQ(back.Count(), 2u);
    // A viewer may add the screen's lines for a while, whatever the switch.
    const std::vector<TCell> row = f.console->ReadCells(0, 0, 4, 1);
    back.Append(row.data(), 4);
    back.Append(row.data(), 4);
    EXPECT_EQ(back.Count(), 4u);
    back.RemoveLast(2);
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_EQ(back.Line(1).size(), 4u);
    back.RemoveLast(10);
    EXPECT_EQ(back.Count(), 0u);
}

} // namespace
