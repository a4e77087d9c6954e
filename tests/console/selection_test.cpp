// Mouse text selection through the front-end entry points.
#include "console_fixture.h"

#include <gtest/gtest.h>

namespace {
constexpr int W = CHeadlessFrontend::kCellWidth, H = CHeadlessFrontend::kCellHeight;
double X(int column) {
    return column * W + 1.5;
}
double Y(int line) {
    return line * H + 2.0;
}
} // namespace

TEST(Selection, DragCopiesLinesEachEndedByNewline) {
    TConsoleFixture f(10, 5);
    f.console->WriteString(0, 1, std::u32string_view(U"abcdefghij"), 7);
    f.console->WriteString(0, 2, std::u32string_view(U"0123456789"), 7);
    f.console->SetSelectableArea(0, 0, 10, 4);
    f.console->HandleButton(CConsole::ButtonKind::Press, 1, X(6), Y(1), 0);
    f.console->HandleMotion(X(3), Y(2), 0, 1);
    EXPECT_TRUE(f.console->SelectionActive());
    EXPECT_EQ(f.console->SelectionRect(), (TCellRect{3, 1, 4, 2}));
    // Selected cells are drawn inverse.
    EXPECT_EQ(f.console->SnapshotForDraw({3, 1, 1, 1}).cells[0].attr, 0x70);
    f.console->HandleButton(CConsole::ButtonKind::Release, 1, X(3), Y(2), 0);
    EXPECT_FALSE(f.console->SelectionActive());
    EXPECT_EQ(f.frontend->Clipboard(), "defg\n3456\n");
    EXPECT_TRUE(f.console->Events().Empty()) << "selection clicks are not mouse events";
}

// Only the last motion counts: after the press at column 2 and the pull back to column 5, the
// width is 4 (5 - 2 + 1), and a selection on a single line is copied without a trailing newline.
TEST(Selection, OneLineHasNoNewlineAndTheDraggedEdgeFollows) {
    TConsoleFixture f(10, 3);
    f.console->WriteString(0, 0, std::u32string_view(U"abcdefghij"), 7);
    f.console->SetSelectableArea(0, 0, 10, 3);
    f.console->HandleButton(CConsole::ButtonKind::Press, 1, X(2), Y(0), 0);
    f.console->HandleMotion(X(7), Y(0), 0, 1); // right edge dragged
    f.console->HandleMotion(X(5), Y(0), 0, 1); // and pulled back
    EXPECT_EQ(f.console->SelectionRect(), (TCellRect{2, 0, 4, 1}));
    f.console->HandleButton(CConsole::ButtonKind::Release, 1, X(5), Y(0), 0);
    EXPECT_EQ(f.frontend->Clipboard(), "cdef");
}

TEST(Selection, PressesOutsideTheAreaAreMouseEvents) {
    TConsoleFixture f(10, 5);
    f.console->SetSelectableArea(0, 3, 10, 2);
    f.console->HandleButton(CConsole::ButtonKind::Press, 3, X(4), Y(1), 1);
    TMouseRecord m;
    EXPECT_EQ(f.console->GetKey(&m, 0), Key::Mouse);
    EXPECT_EQ(m.action, kMouseRightPress);
    EXPECT_EQ(m.column, 4);
    EXPECT_EQ(m.line, 1);
    EXPECT_EQ(m.modifiers, Mod::Shift);
    // The mouse event changed the modifier state: reported next, once.
    EXPECT_EQ(f.console->GetKey(&m, 0), Key::ModifierChange);
    // With a timeout of 0, GetKey returns 0 at once when nothing is left in the queue.
    EXPECT_EQ(f.console->GetKey(&m, 0), 0u);
}
