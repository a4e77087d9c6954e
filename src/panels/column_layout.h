// Column geometry of a panel: the per-style table of column limits, the
// width algorithm that shares a panel's inside among its columns, and the
// placement of the two panels on the screen. Pure functions, no console.
// Invariant: every computed width lies between its column's minimum and
// maximum, and widths plus separators never exceed the panel's inside.
#pragma once

#include "foundation/options.h"

#include <vector>

// What a column of the entry grid shows.
enum class ColumnKind { Name, Size, Date, Time, Permissions, Owner, Group };

struct TColumnSpec {
    ColumnKind kind;
    int minimum;
    int maximum;
    int start;
};

// The columns of one row for a style (kStyleBrief ... kStyleTree); brief and
// briefwide repeat the name column once per entry side by side.
const std::vector<TColumnSpec>& ColumnsOfStyle(int style);
// Entries shown side by side in one screen row (3 brief, 2 briefwide, else 1).
int EntriesPerRow(int style);

// Current widths for a panel panelWidth cells wide, frame included.
std::vector<int> ComputeColumnWidths(const std::vector<TColumnSpec>& columns, int panelWidth);

// Where a panel sits: first column and width (width 0 = not shown).
struct TPanelPlace {
    int column = 0;
    int width = 0;
};
struct TPanelPlacement {
    TPanelPlace left;
    TPanelPlace right;
};

// The panels on a screen `columns` wide. A "full" panel covers the screen
// and hides the other; when both ask for full, the active one wins. A half
// panel is half the screen (the right one takes the odd column) even when
// the other is off, so switching a panel off never moves its neighbour.
TPanelPlacement PlacePanels(int columns, bool leftShowing, int leftWidth, bool rightShowing,
                            int rightWidth, bool leftActive);
