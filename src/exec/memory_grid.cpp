// In-memory grid with index-table scrolling.
#include "exec/memory_grid.h"

#include "console/text_convert.h"

#include <algorithm>

// Both sizes are at least 1. The index starts as the identity, and every line starts changed so
// the first copy takes the whole grid.
CMemoryGrid::CMemoryGrid(int columns, int lines, TCell blank)
    : m_columns(std::max(1, columns)), m_lines(std::max(1, lines)),
      m_cells(static_cast<size_t>(m_columns) * m_lines, blank),
      m_index(static_cast<size_t>(m_lines)), m_changed(static_cast<size_t>(m_lines), 1) {
    for (int i = 0; i < m_lines; ++i)
        m_index[static_cast<size_t>(i)] = i;
}

// Clips a run to its line. Column -3 with count 5 becomes column 0 with count 2; with 80 columns,
// column 78 with count 5 becomes count 2. The result is false when the line is out of range or
// nothing is left.
bool CMemoryGrid::ClipRun(int& column, int line, int& count) const {
    if (line < 0 || line >= m_lines || count <= 0) return false;
    if (column < 0) {
        count += column;
        column = 0;
    }
    count = std::min(count, m_columns - column);
    return count > 0;
}

void CMemoryGrid::WriteCells(int column, int line, const TCell* cells, int count) {
    // The original column lets the source skip the cells cut off on the left: column -3 copies
    // from cells + 3.
    const int first = column;
    if (!ClipRun(column, line, count)) return;
    std::copy_n(cells + (column - first), count, Row(line) + column);
    Touch(line);
}

void CMemoryGrid::FillCells(int column, int line, int count, TCell cell) {
    if (!ClipRun(column, line, count)) return;
    std::fill_n(Row(line) + column, count, cell);
    Touch(line);
}

// Nothing is clipped here: each position outside the grid reads as a default TCell, so out must
// hold count cells.
void CMemoryGrid::ReadCells(int column, int line, int count, TCell* out) const {
    for (int i = 0; i < count; ++i) {
        const int c = column + i;
        out[i] = (line >= 0 && line < m_lines && c >= 0 && c < m_columns) ? Row(line)[c] : TCell{};
    }
}

void CMemoryGrid::ScrollUp(int top, int bottom, int count, TCell fill) {
    top = std::max(top, 0);
    bottom = std::min(bottom, m_lines - 1);
    if (top > bottom || count <= 0) return;
    count = std::min(count, bottom - top + 1);
    std::rotate(m_index.begin() + top, m_index.begin() + top + count, m_index.begin() + bottom + 1);
    for (int l = bottom - count + 1; l <= bottom; ++l)
        std::fill_n(Row(l), m_columns, fill);
    for (int l = top; l <= bottom; ++l)
        Touch(l);
}

void CMemoryGrid::ScrollDown(int top, int bottom, int count, TCell fill) {
    top = std::max(top, 0);
    bottom = std::min(bottom, m_lines - 1);
    if (top > bottom || count <= 0) return;
    count = std::min(count, bottom - top + 1);
    // This mirrors ScrollUp: [0,1,2,3,4] with count 2 becomes [3,4,0,1,2], and the top count lines
    // are filled.
    std::rotate(m_index.begin() + top, m_index.begin() + bottom + 1 - count,
                m_index.begin() + bottom + 1);
    for (int l = top; l < top + count; ++l)
        std::fill_n(Row(l), m_columns, fill);
    for (int l = top; l <= bottom; ++l)
        Touch(l);
}

// The cursor is stored as given, without clipping, and no line is marked changed.
void CMemoryGrid::SetCursor(int column, int line, bool visible) {
    m_cursorColumn = column;
    m_cursorLine = line;
    m_cursorVisible = visible;
}

TCell CMemoryGrid::At(int column, int line) const {
    TCell c;
    ReadCells(column, line, 1, &c);
    return c;
}

std::string CMemoryGrid::Text(int line) const {
    if (line < 0 || line >= m_lines) return {};
    std::u32string text;
    const TCell* row = Row(line);
    for (int c = 0; c < m_columns; ++c)
        text += row[c].ch;
    return U32ToUtf8(text);
}

std::string CMemoryGrid::TextTrimmed(int line) const {
    std::string t = Text(line);
    // Only ' ' is trimmed; an all-blank line gives "".
    const size_t end = t.find_last_not_of(' ');
    t.resize(end == std::string::npos ? 0 : end + 1);
    return t;
}

void CMemoryGrid::MarkAllChanged() {
    std::fill(m_changed.begin(), m_changed.end(), 1);
}
