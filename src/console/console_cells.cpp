// Cell writes of CConsole: every write maps control characters, clips at the
// screen edges and asks the front-end to repaint only cells that changed.
#include "console/console.h"
#include "console/text_convert.h"

#include <algorithm>

void CConsole::WriteRun(int column, int line, const TCell* cells, int n) {
    std::lock_guard lock(ConsoleMutex());
    if (line < 0 || line >= m_lines || column >= m_columns || n <= 0) return;
    if (column < 0) {
        cells -= column;
        n += column;
        column = 0;
    }
    n = std::min(n, m_columns - column);
    if (n <= 0) return;
    TCell* row = Row(line) + column;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const TCell cell{MapConsoleChar(cells[i].ch), cells[i].attr};
        if (!(row[i] == cell)) {
            row[i] = cell;
            changed = true;
        }
    }
    if (changed) Invalidate({column, line, n, 1});
}

TCell CConsole::CellAt(int column, int line) const {
    std::lock_guard lock(ConsoleMutex());
    if (column < 0 || column >= m_columns || line < 0 || line >= m_lines) return {};
    return Row(line)[column];
}

void CConsole::WriteCells(int column, int line, int width, int height, const TCell* cells) {
    if (width <= 0 || height <= 0 || cells == nullptr) return;
    std::lock_guard lock(ConsoleMutex());
    BeginUpdate();
    for (int l = 0; l < height; ++l)
        WriteRun(column, line + l, cells + static_cast<size_t>(l) * width, width);
    EndUpdate();
}

std::vector<TCell> CConsole::ReadCells(int column, int line, int width, int height) const {
    std::vector<TCell> out;
    if (width <= 0 || height <= 0) return out;
    out.reserve(static_cast<size_t>(width) * height);
    std::lock_guard lock(ConsoleMutex());
    for (int l = line; l < line + height; ++l)
        for (int c = column; c < column + width; ++c)
            out.push_back(CellAt(c, l));
    return out;
}

void CConsole::WriteCellString(int column, int line, const TCell* cells) {
    if (cells == nullptr) return;
    int n = 0;
    while (cells[n].ch != 0)
        ++n;
    WriteRun(column, line, cells, n);
}

void CConsole::WriteString(int column, int line, std::u32string_view text, uint8_t attr) {
    std::vector<TCell> cells;
    cells.reserve(text.size());
    for (char32_t ch : text) {
        if (ch == 0) break;
        cells.push_back({ch, attr});
    }
    WriteRun(column, line, cells.data(), static_cast<int>(cells.size()));
}

void CConsole::WriteString(int column, int line, std::wstring_view text, uint8_t attr) {
    WriteString(column, line, WideToU32(text), attr);
}

void CConsole::WriteString8(int column, int line, std::string_view text, uint8_t attr) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    WriteString(column, line, CodePageToU32(text, m_codePage), attr);
}

void CConsole::WriteRepeated(int column, int line, int count, TCell cell) {
    if (count <= 0) return;
    // Never build more cells than the line can show.
    count = std::min(count, Columns() + std::max(-column, 0));
    const std::vector<TCell> cells(static_cast<size_t>(count), cell);
    WriteRun(column, line, cells.data(), static_cast<int>(cells.size()));
}

void CConsole::SetAttributes(int column, int line, int count, uint8_t attr) {
    std::lock_guard lock(ConsoleMutex());
    const TCellRect r = ClipRect({column, line, count, 1}, m_columns, m_lines);
    if (r.Empty()) return;
    TCell* row = Row(r.line);
    bool changed = false;
    for (int c = r.column; c < r.column + r.width; ++c) {
        if (row[c].attr != attr) {
            row[c].attr = attr;
            changed = true;
        }
    }
    if (changed) Invalidate(r);
}

void CConsole::FillRect(int column, int line, int width, int height, uint8_t attr) {
    std::lock_guard lock(ConsoleMutex());
    const TCellRect r = ClipRect({column, line, width, height}, m_columns, m_lines);
    if (r.Empty()) return;
    const TCell blank{U' ', attr};
    TCellRect changed;
    for (int l = r.line; l < r.line + r.height; ++l) {
        TCell* row = Row(l);
        for (int c = r.column; c < r.column + r.width; ++c) {
            if (!(row[c] == blank)) {
                row[c] = blank;
                changed = UnionRect(changed, {c, l, 1, 1});
            }
        }
    }
    if (!changed.Empty()) Invalidate(changed);
}

void CConsole::Clear() {
    FillRect(0, 0, Columns(), Lines(), m_defaultAttr);
}

void CConsole::ScrollUp(int column, int line, int width, int height, int count, uint8_t fillAttr) {
    if (count <= 0) return;
    ScrollRect(column, line, width, height, count, fillAttr);
}

void CConsole::ScrollDown(int column, int line, int width, int height, int count,
                          uint8_t fillAttr) {
    if (count <= 0) return;
    ScrollRect(column, line, width, height, -count, fillAttr);
}

// count > 0 moves content up, count < 0 down.
void CConsole::ScrollRect(int column, int line, int width, int height, int count,
                          uint8_t fillAttr) {
    std::lock_guard lock(ConsoleMutex());
    const TCellRect r = ClipRect({column, line, width, height}, m_columns, m_lines);
    if (r.Empty() || count == 0) return;
    const int shift = std::min(std::abs(count), r.height);
    const bool up = count > 0;
    const auto copyRow = [&](int from, int to) {
        std::copy_n(Row(from) + r.column, r.width, Row(to) + r.column);
    };
    if (up) {
        for (int l = r.line; l + shift < r.line + r.height; ++l)
            copyRow(l + shift, l);
    } else {
        for (int l = r.line + r.height - 1; l - shift >= r.line; --l)
            copyRow(l - shift, l);
    }
    const int vacatedTop = up ? r.line + r.height - shift : r.line;
    for (int l = vacatedTop; l < vacatedTop + shift; ++l)
        std::fill_n(Row(l) + r.column, r.width, TCell{U' ', fillAttr});

    // Moving pixels would also move an inverse selection; repaint instead.
    if (m_updateDepth > 0 || shift == r.height || m_selectionActive) {
        Invalidate(r);
        return;
    }
    m_frontend->Scroll(r, up ? shift : -shift);
    Invalidate({r.column, vacatedTop, r.width, shift});
    // The cursor's image moved with the pixels: repaint where it went and where it is.
    if (r.Contains(m_cursorColumn, m_cursorLine)) {
        Invalidate({m_cursorColumn, m_cursorLine + (up ? -shift : shift), 1, 1});
        InvalidateCursorCell();
    }
}
