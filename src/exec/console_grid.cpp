// The console adapter of the terminal grid.
#include "exec/console_grid.h"

// Copies the current console contents into the grid and clears their change flags, so the first
// Flush writes only what changed later.
CConsoleGrid::CConsoleGrid(CConsole& console, int cursorSize)
    : CMemoryGrid(console.Columns(), console.Lines()), m_console(console),
      m_cursorSize(cursorSize) {
    const int columns = console.Columns();
    for (int l = 0; l < console.Lines(); ++l) {
        const std::vector<TCell> line = console.ReadCells(0, l, columns, 1);
        WriteCells(0, l, line.data(), columns);
        ClearChanged(l);
    }
    int column = 0, line = 0;
    console.GetCursorPos(column, line);
    SetCursor(column, line, true);
}

void CConsoleGrid::Bell() {
    CMemoryGrid::Bell();
    m_console.Beep();
}

// Writes only changed lines within one update. The cursor is hidden by setting its size to 0 and
// shown again at the stored size.
void CConsoleGrid::Flush() {
    m_console.BeginUpdate();
    for (int l = 0; l < Lines(); ++l) {
        if (!Changed(l)) continue;
        m_console.WriteCells(0, l, Columns(), 1, Line(l));
        ClearChanged(l);
    }
    m_console.SetCursorPos(CursorColumn(), CursorLine());
    m_console.SetCursorSize(CursorVisible() ? m_cursorSize : 0);
    m_console.EndUpdate();
}
