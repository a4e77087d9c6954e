// COutputScreen: the screen that command output writes to, kept under the
// panels. While something (the panels) covers the top lines of the console,
// their cells are held here, the way a Win holds what it covers; uncovering
// puts them back, so Ctrl+O can show the output of earlier commands and
// commands can go on writing where the last one stopped. The covered lines
// are always the top ones (the command line and the key bar below them are
// drawn by the shell itself).
// Invariant: while covered, m_cells holds m_columns x m_lines cells.
#pragma once

#include "console/cell.h"

#include <vector>

class CConsole;

class COutputScreen {
public:
    explicit COutputScreen(CConsole& console) : m_console(console) {}

    // Keeps console lines [0, lines) as the output screen; the caller then
    // draws over them. Covering again first keeps the screen as it is now.
    void Cover(int lines);
    // Writes the kept cells back: the output screen shows again.
    void Uncover();
    bool Covered() const { return m_covered; }
    // While covered: the kept cells onto the screen, for a caller that is
    // about to draw its cover anew (parts it no longer draws show output).
    void Restore() const;
    // The console changed size: the kept lines are fitted to `columns` x
    // `lines`, the newest (bottom) lines kept; lines pushed off the top go
    // to the console's scroll-back, new lines at the top are blank.
    void Resize(int columns, int lines);

    int Columns() const { return m_columns; }
    int Lines() const { return m_lines; }
    // The kept cell at a place (a blank when outside or not covered).
    TCell CellAt(int column, int line) const;

private:
    CConsole& m_console;
    std::vector<TCell> m_cells;
    int m_columns = 0;
    int m_lines = 0;
    bool m_covered = false;
};
