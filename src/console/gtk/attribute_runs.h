// Splitting one line of cells into the runs the painter draws with one layout
// each. A run ends where the attribute changes, except that a space only needs
// the same background to stay in the run (its foreground paints nothing).
// Pure code without toolkit headers, so it is tested without a display.
#pragma once

#include "console/cell.h"

#include <cstdint>
#include <vector>

struct TAttributeRun {
    int start = 0;     // index of the first cell of the run
    int length = 0;    // cells, at least 1
    uint8_t attr = 0;  // attribute of the run's first non-space cell (or first cell)
    bool blank = true; // all cells are spaces: only the background is painted
};

std::vector<TAttributeRun> SplitAttributeRuns(const TCell* cells, int count);
