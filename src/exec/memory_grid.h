// CMemoryGrid: an ITermGrid held in memory. Lines are reached through an
// index table, so scrolling a region moves indexes, not cells; each line
// has a changed flag that an owner can take to copy only what changed.
// It backs the console adapter and is what tests read back.
#pragma once

#include "exec/term_grid.h"

#include <string>
#include <vector>

class CMemoryGrid : public ITermGrid {
public:
    CMemoryGrid(int columns, int lines, TCell blank = TCell{});

    int Columns() const override { return m_columns; }
    int Lines() const override { return m_lines; }
    void WriteCells(int column, int line, const TCell* cells, int count) override;
    void FillCells(int column, int line, int count, TCell cell) override;
    void ReadCells(int column, int line, int count, TCell* out) const override;
    void ScrollUp(int top, int bottom, int count, TCell fill) override;
    void ScrollDown(int top, int bottom, int count, TCell fill) override;
    void SetCursor(int column, int line, bool visible) override;
    void Bell() override { ++m_bells; }

    const TCell* Line(int line) const { return Row(line); }
    TCell At(int column, int line) const;
    int CursorColumn() const { return m_cursorColumn; }
    int CursorLine() const { return m_cursorLine; }
    bool CursorVisible() const { return m_cursorVisible; }
    int Bells() const { return m_bells; }
    // The line as UTF-8, one character per cell.
    std::string Text(int line) const;
    // The same without trailing blanks.
    std::string TextTrimmed(int line) const;

    // Whether a line changed since the last TakeChanged for it.
    bool Changed(int line) const { return m_changed[static_cast<size_t>(line)] != 0; }
    void ClearChanged(int line) { m_changed[static_cast<size_t>(line)] = 0; }
    void MarkAllChanged();

private:
    TCell* Row(int line) {
        return &m_cells[static_cast<size_t>(m_index[static_cast<size_t>(line)]) * m_columns];
    }
    const TCell* Row(int line) const {
        return &m_cells[static_cast<size_t>(m_index[static_cast<size_t>(line)]) * m_columns];
    }
    bool ClipRun(int& column, int line, int& count) const;
    void Touch(int line) { m_changed[static_cast<size_t>(line)] = 1; }

    int m_columns;
    int m_lines;
    std::vector<TCell> m_cells;
    std::vector<int> m_index; // screen line -> storage line
    std::vector<char> m_changed;
    int m_cursorColumn = 0;
    int m_cursorLine = 0;
    bool m_cursorVisible = true;
    int m_bells = 0;
};
