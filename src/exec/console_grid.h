// CConsoleGrid: the terminal emulation's grid over the console. It keeps a
// copy of the screen in memory (loaded from the console when made) and at
// each Flush copies only the lines that changed into the console, inside one
// update, with the cursor; so a fast stream of output costs one console
// write per changed line per batch, however much it scrolled.
#pragma once

#include "console/console.h"
#include "exec/memory_grid.h"

class CConsoleGrid : public CMemoryGrid {
public:
    // cursorSize: the size the cursor shows with while it is visible.
    explicit CConsoleGrid(CConsole& console, int cursorSize = 15);

    void Bell() override;
    void Flush() override;

private:
    CConsole& m_console;
    int m_cursorSize;
};
