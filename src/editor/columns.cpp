/*
 * Converts between character indexes and display columns by walking the line with Advance; tab
 * widths below 1 count as 1.
 */
#include "editor/columns.h"

#include <algorithm>

namespace {
// With width 8 a tab at column 3 or 7 reaches 8, one at column 8 reaches 16.
int Advance(char32_t c, int column, int tab) {
    return c == U'\t' ? (column / tab + 1) * tab : column + 1;
}
} // namespace

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

int ColumnOf(std::u32string_view line, int index, int tabWidth) {
    const int tab = std::max(1, tabWidth);
    const size_t end = std::min(line.size(), static_cast<size_t>(std::max(0, index)));
    int column = 0;
    for (size_t i = 0; i < end; ++i)
        column = Advance(line[i], column, tab);
    return column;
}

// Differs from IndexFromColumn on a tab spanning the column: for a tab then "x", width 8, column
// 4, this gives 0 (the tab), IndexFromColumn gives 1.
int IndexAtColumn(std::u32string_view line, int column, int tabWidth) {
    const int tab = std::max(1, tabWidth);
    int at = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const int next = Advance(line[i], at, tab);
        if (next > column) return static_cast<int>(i);
        at = next;
    }
    return static_cast<int>(line.size());
}

int IndexFromColumn(std::u32string_view line, int column, int tabWidth) {
    const int tab = std::max(1, tabWidth);
    int at = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (at >= column) return static_cast<int>(i);
        at = Advance(line[i], at, tab);
    }
    return static_cast<int>(line.size());
}

int LeadingBlanks(std::u32string_view line) {
    size_t n = 0;
    while (n < line.size() && IsBlank(line[n]))
        ++n;
    return static_cast<int>(n);
}
