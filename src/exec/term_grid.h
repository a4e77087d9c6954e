// The screen the terminal emulation draws on: a fixed grid of console cells
// with a cursor. The console adapter and the in-memory grid of the tests
// implement it; the emulation never sees anything else. Coordinates are
// 0-based; every operation clips to the grid, so callers need no checks.
#pragma once

#include "console/cell.h"

class ITermGrid {
public:
    virtual ~ITermGrid() = default;

    virtual int Columns() const = 0;
    virtual int Lines() const = 0;
    virtual void WriteCells(int column, int line, const TCell* cells, int count) = 0;
    virtual void FillCells(int column, int line, int count, TCell cell) = 0;
    // Cells outside the grid read as a space with attribute 7.
    virtual void ReadCells(int column, int line, int count, TCell* out) const = 0;
    // Lines top..bottom (inclusive) move up (or down) by count; the vacated
    // lines become fill.
    virtual void ScrollUp(int top, int bottom, int count, TCell fill) = 0;
    virtual void ScrollDown(int top, int bottom, int count, TCell fill) = 0;
    virtual void SetCursor(int column, int line, bool visible) = 0;
    virtual void Bell() = 0;
    // The end of a batch of output: a good moment to show what changed.
    virtual void Flush() {}
};
