// The scroll-back viewer.
#include "exec/scrollback_viewer.h"

#include <algorithm>

int CScrollBackViewer::Move(int top, int count, int rows, TKeyCode key, int wheel) {
    // last is the top that puts the final line on the last row, 0 when the store is shorter than
    // the screen: 100 lines on 25 rows give 75, so PgDn from 70 goes to 94 and is clamped to 75.
    const int last = std::max(0, count - rows);
    switch (key) {
    case Key::Up:
        --top;
        break;
    case Key::Down:
        ++top;
        break;
    case Key::PgUp:
        // A page moves rows - 1 lines, so one line stays visible across the move.
        top -= rows - 1;
        break;
    case Key::PgDn:
        top += rows - 1;
        break;
    case Key::Home:
    case Key::CtrlHome:
    case Key::CtrlPgUp:
        top = 0;
        break;
    case Key::End:
    case Key::CtrlEnd:
    case Key::CtrlPgDn:
        top = last;
        break;
    case Key::Mouse:
        // Each wheel step moves three lines; a positive wheel moves toward the start.
        top -= 3 * wheel;
        break;
    default:
        break;
    }
    return std::clamp(top, 0, last);
}

void CScrollBackViewer::Draw(int top) {
    const CScrollback& store = m_console.Scrollback();
    const int columns = m_console.Columns();
    const int rows = m_console.Lines();
    m_console.BeginUpdate();
    std::vector<TCell> row(static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r) {
        // Rows past the store's end stay blank with attribute 0x07; longer lines are cut at the
        // screen width and shorter ones padded.
        std::fill(row.begin(), row.end(), TCell{U' ', 0x07});
        const size_t index = static_cast<size_t>(top + r);
        if (index < store.Count()) {
            const std::vector<TCell>& line = store.Line(index);
            std::copy_n(line.begin(), std::min(line.size(), row.size()), row.begin());
        }
        m_console.WriteCells(0, r, columns, 1, row.data());
    }
    m_console.EndUpdate();
}

void CScrollBackViewer::Run() {
    CScrollback& store = m_console.Scrollback();
    const int columns = m_console.Columns();
    const int rows = m_console.Lines();
    const std::vector<TCell> saved = m_console.ReadCells(0, 0, columns, rows);
    int cursorColumn = 0, cursorLine = 0;
    m_console.GetCursorPos(cursorColumn, cursorLine);
    const int cursorSize = m_console.CursorSize();
    // The bottom two rows are left out: on 25 rows the top 23 are appended; fewer than two rows
    // append nothing.
    const int appended = std::max(0, rows - 2);
    for (int l = 0; l < appended; ++l)
        store.Append(&saved[static_cast<size_t>(l) * columns], columns);
    m_console.SetCursorSize(0);
    // Starting at the end shows the appended lines where the screen had them.
    int top = Move(0, static_cast<int>(store.Count()), rows, Key::End);
    for (;;) {
        Draw(top);
        TMouseRecord mouse;
        const TKeyCode key = m_console.GetKey(&mouse);
        if (key == Key::Esc || key == Key::Enter || key == Key::F10 || key == 'q' || key == 'Q' ||
            key == 0)
            break;
        // Mouse events other than the wheel leave top as it is; the loop just redraws.
        if (key == Key::Mouse && mouse.action != kMouseWheel) continue;
        top = Move(top, static_cast<int>(store.Count()), rows, key, mouse.wheel);
    }
    // Takes back exactly the lines appended above, then restores the screen, the cursor position
    // and the cursor size hidden during the viewer.
    store.RemoveLast(static_cast<size_t>(appended));
    m_console.WriteCells(0, 0, columns, rows, saved.data());
    m_console.SetCursorPos(cursorColumn, cursorLine);
    m_console.SetCursorSize(cursorSize);
}
