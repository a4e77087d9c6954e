/*
 * Holds the column table of each panel style, shares a panel's inside among the columns of a
 * table, and places the two panels on the screen. ComputeColumnWidths works on any table that
 * ColumnsOfStyle returns, while PlacePanels depends only on the screen width and each panel's
 * state.
 */
#include "panels/column_layout.h"

#include <algorithm>

namespace {

const std::vector<TColumnSpec> kBrief = {{ColumnKind::Name, 12, 256, 12},
                                         {ColumnKind::Name, 12, 256, 12},
                                         {ColumnKind::Name, 12, 256, 12}};
const std::vector<TColumnSpec> kFull = {{ColumnKind::Name, 13, 256, 13},
                                        {ColumnKind::Size, 8, 10, 8},
                                        {ColumnKind::Date, 8, 8, 8},
                                        {ColumnKind::Time, 6, 6, 6}};
const std::vector<TColumnSpec> kWide = {{ColumnKind::Size, 8, 10, 8},
                                        {ColumnKind::Name, 29, 256, 29}};
const std::vector<TColumnSpec> kBriefWide = {{ColumnKind::Name, 12, 256, 12},
                                             {ColumnKind::Name, 12, 256, 12}};
const std::vector<TColumnSpec> kUnix = {{ColumnKind::Name, 12, 256, 13},
                                        {ColumnKind::Size, 7, 10, 8},
                                        {ColumnKind::Permissions, 9, 9, 9},
                                        {ColumnKind::Owner, 3, 10, 5},
                                        {ColumnKind::Group, 3, 10, 5}};
// The tree is one name column over the whole inside.
const std::vector<TColumnSpec> kTree = {{ColumnKind::Name, 1, 256, 1}};

} // namespace

const std::vector<TColumnSpec>& ColumnsOfStyle(int style) {
    switch (style) {
    case kStyleBrief:
        return kBrief;
    case kStyleWide:
        return kWide;
    case kStyleBriefWide:
        return kBriefWide;
    case kStyleUnix:
        return kUnix;
    case kStyleTree:
        return kTree;
    default:
        return kFull;
    }
}

int EntriesPerRow(int style) {
    return style == kStyleBrief ? 3 : style == kStyleBriefWide ? 2 : 1;
}

std::vector<int> ComputeColumnWidths(const std::vector<TColumnSpec>& columns, int panelWidth) {
    std::vector<int> widths;
    // Two cells go to the frame, and spare becomes what is left after every minimum and one
    // separator cell between neighbouring columns. When minimums and separators already fill the
    // inside, spare is zero or below and the minimums come back unchanged.
    const int inside = panelWidth - 2;
    int spare = inside;
    for (const TColumnSpec& c : columns) {
        widths.push_back(c.minimum);
        spare -= c.minimum;
    }
    spare -= std::max(0, static_cast<int>(columns.size()) - 1);
    if (inside <= 0) return widths;
    bool grew = true;
    // The loop ends when spare runs out or when a pass grows nothing because every column is at
    // its maximum.
    while (spare > 0 && grew) {
        grew = false;
        const long long passSpare = spare;
        for (size_t i = 0; i < columns.size() && spare > 0; ++i) {
            // Each share is the column's current width times this pass's spare over the inside,
            // rounded up, so any column of width 1 or more gets a cell while spare lasts. Using
            // long long keeps the product from overflowing. For kFull at 80 cells: inside is 78
            // and spare is 40, Name gets ceil(13*40/78)=7, Size stops at its maximum of 10, Date
            // and Time are already full, and later passes give Name the rest up to 51.
            const long long share = (widths[i] * passSpare + inside - 1) / inside;
            const int give = static_cast<int>(
                std::min<long long>({share, spare, columns[i].maximum - widths[i]}));
            if (give <= 0) continue;
            widths[i] += give;
            spare -= give;
            grew = true;
        }
    }
    return widths;
}

TPanelPlacement PlacePanels(int columns, bool leftShowing, int leftWidth, bool rightShowing,
                            int rightWidth, bool leftActive) {
    TPanelPlacement p;
    // On 81 columns half is 40, so the left panel gets 40 cells and the right one gets 41.
    const int half = columns / 2;
    const bool leftFull = leftShowing && leftWidth == kWidthFull;
    const bool rightFull = rightShowing && rightWidth == kWidthFull;
    if (leftFull && (!rightFull || leftActive)) {
        p.left = {0, columns};
        return p;
    }
    if (rightFull) {
        p.right = {0, columns};
        return p;
    }
    if (leftShowing) p.left = {0, half};
    if (rightShowing) p.right = {half, columns - half};
    return p;
}
