// Moving the cursor, scrolling, and marking blocks with the cursor keys
// (Shift: a stream block from where marking started; Alt: a column block)
// and the mouse.
#include "dialogs/string_field.h"
#include "editor/columns.h"
#include "editor/editor.h"

#include <algorithm>

// Clearing m_lastWasHit as well means the next Shift move sets a fresh anchor instead of treating
// an old search hit as the block.
void OXEditor::Unmark() {
    Buffer().Block().marked = false;
    m_lastWasHit = false;
}

// Every cursor move goes through here. For stream marking, the anchor is reset to the old cursor
// when there is no block, when the block is a column block, or when it is a search hit. So Shift
// after a search starts a new block at the cursor instead of stretching the hit. Marking::None
// drops the block; any other marking leaves it as it is.
void OXEditor::MoveTo(TTextPos pos, Marking marking, bool keepColumn) {
    OXEditorBuffer& b = Buffer();
    TBlock& block = b.Block();
    if (marking == Marking::Stream) {
        if (!block.marked || block.column || m_lastWasHit) m_anchor = b.Cursor();
    }
    b.SetCursor(pos);
    b.BreakUndoGroup();
    // Vertical moves pass keepColumn so wantedColumn survives short lines. Moving down from column
    // 20 onto a 5-character line, the cursor lands at column 5; one more line down, it is back at
    // 20.
    if (!keepColumn)
        b.View().wantedColumn = ColumnOf(b.CurrentLine(), b.Cursor().index, TabWidth());
    if (marking == Marking::Stream) {
        block = TBlock{m_anchor, b.Cursor(), true, false};
        m_lastWasHit = false;
    } else if (marking == Marking::None) {
        Unmark();
    }
    EnsureCursorVisible();
}

void OXEditor::MoveVertically(int lines, Marking marking) {
    OXEditorBuffer& b = Buffer();
    const int line = std::clamp(b.Cursor().line + lines, 0, b.LineCount() - 1);
    const int index = IndexAtColumn(b.LineText(line), b.View().wantedColumn, TabWidth());
    MoveTo(TTextPos{line, index}, marking, true);
}

// Column blocks work in screen columns, not indices. m_markColumn may lie past the end of a short
// line, and the block's start and end keep that column in their index field. A stream block, or no
// block, is first replaced by an empty column block at the cursor.
void OXEditor::ColumnMark(int dLine, int dColumn) {
    OXEditorBuffer& b = Buffer();
    TBlock& block = b.Block();
    if (!block.marked || !block.column) {
        m_anchor = b.Cursor();
        m_markColumn = ColumnOf(b.CurrentLine(), b.Cursor().index, TabWidth());
        block = TBlock{TTextPos{m_anchor.line, m_markColumn}, TTextPos{m_anchor.line, m_markColumn},
                       true, true};
    }
    m_lastWasHit = false;
    const int line = std::clamp(b.Cursor().line + dLine, 0, b.LineCount() - 1);
    m_markColumn = std::max(0, m_markColumn + dColumn);
    // The cursor index comes from the column, so on a short line the cursor stops at the text
    // while the block keeps the column.
    b.SetCursor(TTextPos{line, IndexFromColumn(b.LineText(line), m_markColumn, TabWidth())});
    b.BreakUndoGroup();
    b.View().wantedColumn = m_markColumn;
    block.end = TTextPos{line, m_markColumn};
    EnsureCursorVisible();
}

// Home alternates between the index after the leading blanks and index 0. With four leading blanks
// and the cursor at 10, it goes to 4, then to 0, then to 4 again.
void OXEditor::SmartHome(Marking marking) {
    OXEditorBuffer& b = Buffer();
    const int first = LeadingBlanks(b.CurrentLine());
    const int index = b.Cursor().index == first ? 0 : first;
    MoveTo(TTextPos{b.Cursor().line, index}, marking);
}

// Scrolls the view rather than the cursor. The cursor moves only when it would leave the screen:
// it goes to the nearest visible line at the wanted column, which is restored after SetCursor.
// maxTop lets the view scroll until only the last line shows.
void OXEditor::ScrollView(int lines) {
    OXEditorBuffer& b = Buffer();
    TEditorView& view = b.View();
    const int maxTop = std::max(0, b.LineCount() - 1);
    view.topLine = std::clamp(view.topLine + lines, 0, maxTop);
    // The cursor stays on screen.
    const int line = std::clamp(b.Cursor().line, view.topLine, view.topLine + TextRows() - 1);
    if (line != b.Cursor().line) {
        const int keep = view.wantedColumn;
        // With few lines, the bottom visible row can lie past the text, so the target is clamped
        // to the last line.
        const int target = std::min(line, b.LineCount() - 1);
        b.SetCursor(TTextPos{target, IndexAtColumn(b.LineText(target), keep, TabWidth())});
        view.wantedColumn = keep;
    }
}

void OXEditor::EnsureCursorVisible() {
    OXEditorBuffer& b = Buffer();
    TEditorView& view = b.View();
    const int rows = TextRows();
    const TTextPos cursor = b.Cursor();
    if (cursor.line < view.topLine) view.topLine = cursor.line;
    if (cursor.line >= view.topLine + rows) view.topLine = cursor.line - rows + 1;
    view.cursorRow = cursor.line - view.topLine;
    const int column = ColumnOf(b.CurrentLine(), cursor.index, TabWidth());
    const int width = Width();
    if (column < view.leftColumn) view.leftColumn = column;
    if (column >= view.leftColumn + width) view.leftColumn = column - width + 1;
    view.cursorColumn = column - view.leftColumn;
}

bool OXEditor::HandleMove(TKeyCode key) {
    OXEditorBuffer& b = Buffer();
    const TTextPos cursor = b.Cursor();
    // A page is one row less than the screen, so one line of the old page stays in view; it is at
    // least 1 on a one-row screen.
    const int page = std::max(1, TextRows() - 1);
    // The Shift bit makes the move mark a stream block; the Alt arrows instead mark column blocks
    // through ColumnMark.
    const bool shift = (key & Key::ShiftBit) != 0;
    const Marking mark = shift ? Marking::Stream : Marking::None;
    switch (key) {
    // Left at the start of a line goes to the end of the previous one. At the very start of the
    // text, MoveTo still runs so the marking rule applies; for example, a plain Left there drops
    // the block.
    case Key::Left:
    case Key::ShiftLeft:
        if (cursor.index > 0)
            MoveTo(TTextPos{cursor.line, cursor.index - 1}, mark);
        else if (cursor.line > 0)
            MoveTo(TTextPos{cursor.line - 1, b.LineLength(cursor.line - 1)}, mark);
        else
            MoveTo(cursor, mark);
        return true;
    case Key::Right:
    case Key::ShiftRight:
        if (cursor.index < b.LineLength(cursor.line))
            MoveTo(TTextPos{cursor.line, cursor.index + 1}, mark);
        else if (cursor.line + 1 < b.LineCount())
            MoveTo(TTextPos{cursor.line + 1, 0}, mark);
        else
            MoveTo(cursor, mark);
        return true;
    case Key::Up:
    case Key::ShiftUp:
        MoveVertically(-1, mark);
        return true;
    case Key::Down:
    case Key::ShiftDown:
        MoveVertically(1, mark);
        return true;
    case Key::PgUp:
    case Key::ShiftPgUp:
        // The view moves by a page along with the cursor, so the cursor keeps its screen row
        // unless the start or end of the text stops it.
        b.View().topLine = std::max(0, b.View().topLine - page);
        MoveVertically(-page, mark);
        return true;
    case Key::PgDn:
    case Key::ShiftPgDn:
        b.View().topLine = std::min(std::max(0, b.LineCount() - 1), b.View().topLine + page);
        MoveVertically(page, mark);
        return true;
    case Key::Home:
    case Key::ShiftHome:
        SmartHome(mark);
        return true;
    case Key::End:
    case Key::ShiftEnd:
        MoveTo(TTextPos{cursor.line, b.LineLength(cursor.line)}, mark);
        return true;
    case Key::CtrlHome:
    case Key::CtrlPgUp:
    case Key::CtrlShiftHome:
    case Key::CtrlShiftPgUp:
        MoveTo(TTextPos{0, 0}, mark);
        return true;
    case Key::CtrlEnd:
    case Key::CtrlPgDn:
    case Key::CtrlShiftEnd:
    case Key::CtrlShiftPgDn:
        MoveTo(b.EndOfText(), mark);
        return true;
    case Key::CtrlLeft:
    case Key::CtrlShiftLeft:
        MoveTo(m_edits.WordLeft(cursor), mark);
        return true;
    case Key::CtrlRight:
    case Key::CtrlShiftRight:
        MoveTo(m_edits.WordRight(cursor), mark);
        return true;
    case Key::CtrlUp:
        ScrollView(-1);
        return true;
    case Key::CtrlDown:
        ScrollView(1);
        return true;
    case Key::AltLeft:
        ColumnMark(0, -1);
        return true;
    case Key::AltRight:
        ColumnMark(0, 1);
        return true;
    case Key::AltUp:
        ColumnMark(-1, 0);
        return true;
    case Key::AltDown:
        ColumnMark(1, 0);
        return true;
    default:
        return false;
    }
}

// Converts a screen cell to a text position through the scroll offsets; a row past the last line
// gives the last line.
TTextPos OXEditor::PositionAt(int column, int row) const {
    const OXEditorBuffer& b = m_doc.Buffer();
    const int line = std::clamp(b.View().topLine + row, 0, b.LineCount() - 1);
    return TTextPos{
        line, IndexAtColumn(b.LineText(line), b.View().leftColumn + column, m_settings.tabWidth)};
}

// Spreads both ways over word characters from pos, and changes nothing when neither side is one.
// The cursor goes to the word's end and the anchor to its start, so a following Shift move keeps
// the start fixed.
void OXEditor::SelectWordAt(TTextPos pos) {
    OXEditorBuffer& b = Buffer();
    const std::u32string_view text = b.LineText(pos.line);
    int from = pos.index, to = pos.index;
    while (from > 0 && IsWordChar(text[static_cast<size_t>(from - 1)]))
        --from;
    while (to < static_cast<int>(text.size()) && IsWordChar(text[static_cast<size_t>(to)]))
        ++to;
    if (from == to) return;
    MoveTo(TTextPos{pos.line, to}, Marking::None);
    b.Block() = TBlock{TTextPos{pos.line, from}, TTextPos{pos.line, to}, true, false};
    m_anchor = TTextPos{pos.line, from};
}

void OXEditor::HandleMouse(const TMouseRecord& mouse) {
    const int rows = TextRows();
    if (mouse.action == kMouseWheel) {
        ScrollView(mouse.wheel > 0 ? -3 : 3);
        return;
    }
    if (mouse.line == m_console.Lines() - 1) {
        if (mouse.action == kMouseLeftRelease) {
            // The bottom line is the key bar, split into ten equal slots, and releasing on slot k
            // runs F(k+1). With 80 columns, column 35 is slot 3 and runs F4; min keeps any columns
            // past the tenth slot on F10.
            const int slot = std::min(9, mouse.column / std::max(1, m_console.Columns() / 10));
            HandleKey(Key::FKey(slot + 1), TMouseRecord{});
        }
        return;
    }
    // Other rows below the text area are ignored.
    if (mouse.line >= rows) return;
    const TTextPos pos = PositionAt(mouse.column, mouse.line);
    switch (mouse.action) {
    case kMouseLeftPress:
        MoveTo(pos, Marking::None);
        m_anchor = pos;
        m_dragging = true;
        break;
    case kMouseLeftDrag:
        if (!m_dragging) break;
        // Dragging sets the cursor directly rather than through MoveTo, so the block always runs
        // from the press position, whatever state the block was in.
        Buffer().SetCursor(pos);
        Buffer().Block() = TBlock{m_anchor, Buffer().Cursor(), true, false};
        EnsureCursorVisible();
        break;
    case kMouseLeftRelease:
        m_dragging = false;
        break;
    case kMouseLeftDoubleClick:
        SelectWordAt(pos);
        break;
    default:
        break;
    }
}
