#include "console/output_screen.h"

#include "console/console.h"

#include <algorithm>

void COutputScreen::Cover(int lines) {
    m_columns = m_console.Columns();
    m_lines = std::clamp(lines, 0, m_console.Lines());
    m_cells = m_console.ReadCells(0, 0, m_columns, m_lines);
    m_covered = true;
}

void COutputScreen::Uncover() {
    if (!m_covered) return;
    Restore();
    m_covered = false;
}

void COutputScreen::Restore() const {
    if (!m_covered || m_lines == 0) return;
    // Cells written back may be wider or taller than a console made smaller
    // meanwhile: WriteCells clips.
    m_console.WriteCells(0, 0, m_columns, m_lines, m_cells.data());
}

void COutputScreen::Resize(int columns, int lines) {
    if (!m_covered) return;
    columns = std::max(columns, 0);
    lines = std::max(lines, 0);
    const TCell blank{U' ', m_console.DefaultAttr()};
    // Lines that no longer fit leave at the top, as if scrolled off.
    const int dropped = std::max(0, m_lines - lines);
    for (int l = 0; l < dropped; ++l)
        m_console.Scrollback().LineScrolledOff(&m_cells[static_cast<size_t>(l) * m_columns],
                                               m_columns);
    std::vector<TCell> cells(static_cast<size_t>(columns) * lines, blank);
    const int kept = m_lines - dropped;
    const int top = lines - kept; // blank lines above the kept ones
    const int width = std::min(columns, m_columns);
    for (int l = 0; l < kept; ++l)
        std::copy_n(&m_cells[static_cast<size_t>(dropped + l) * m_columns], width,
                    &cells[static_cast<size_t>(top + l) * columns]);
    m_cells = std::move(cells);
    m_columns = columns;
    m_lines = lines;
}

TCell COutputScreen::CellAt(int column, int line) const {
    if (!m_covered || column < 0 || line < 0 || column >= m_columns || line >= m_lines)
        return TCell{U' ', 7};
    return m_cells[static_cast<size_t>(line) * m_columns + column];
}
