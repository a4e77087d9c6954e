// Control sequences: cursor addressing, erasing, inserting and deleting,
// scroll region, status requests.
#include "exec/terminal.h"

#include <algorithm>
#include <string>

namespace {
// REP never prints more than this many copies.
constexpr int kMaxRepeat = 65535;
}

void CTerminal::ControlSequence(const TCsi& csi) {
    // Sequences with an intermediate are handled before prefixes and plain finals.
    if (csi.intermediate != 0) {
        // DECSTR (CSI ! p); cursor shapes (CSI SP q) and the rest are consumed.
        if (csi.intermediate == '!' && csi.final == 'p') SoftReset();
        return;
    }
    if (csi.prefix == '?') {
        switch (csi.final) {
        case 'h':
        case 'l':
            SetModes(csi, csi.final == 'h');
            return;
        case 'J':
            // An omitted mode reads as -1 and is turned into 0 here.
            EraseInDisplay(std::max(0, csi.Raw(0)));
            return;
        case 'K':
            EraseInLine(std::max(0, csi.Raw(0)));
            return;
        case 'n':
            StatusRequest(csi);
            return;
        default:
            return; // saving and restoring private modes and the like
        }
    }
    if (csi.prefix != 0) {
        // The secondary device attributes request is answered only when its parameter is 0 or
        // omitted.
        if (csi.prefix == '>' && csi.final == 'c' && csi.Count(0, 0) == 0) Reply("\x1b[>0;0;0c");
        return; // key modifier options, kitty keyboard flags, ...
    }
    switch (csi.final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case '`':
    case 'H':
    case 'f':
    case 'd':
        CursorSequence(csi);
        return;
    case 'J':
        EraseInDisplay(std::max(0, csi.Raw(0)));
        return;
    case 'K':
        EraseInLine(std::max(0, csi.Raw(0)));
        return;
    case 'L':
    case 'M':
    case '@':
    case 'P':
    case 'X':
    case 'S':
    case 'T':
    case 'b':
        EditSequence(csi);
        return;
    case 'h':
    case 'l':
        SetModes(csi, csi.final == 'h');
        return;
    case 'm':
        SelectGraphicRendition(csi);
        return;
    case 'r':
        SetScrollRegion(csi);
        return;
    case 's':
        // With parameters, s and u are consumed without saving or restoring.
        if (csi.count == 0) SaveCursor(m_saved);
        return;
    case 'u':
        if (csi.count == 0) RestoreCursor(m_saved);
        return;
    case 'n':
    case 'c':
        StatusRequest(csi);
        return;
    default:
        return; // tab stops, window operations and the rest are consumed
    }
}

// Counts of 0 or omitted count as 1. With the region at top 5 and the cursor on row 8, CSI 10 A
// stops at row 5. From row 3, above the region, it stops at row 0. Moving down works the same way
// against the region bottom.
void CTerminal::CursorSequence(const TCsi& csi) {
    const int n = csi.Count(0);
    const int originTop = m_origin ? m_top : 0;
    switch (csi.final) {
    case 'A':
    case 'F':
        // Inside the scroll region the cursor stops at its top.
        MoveTo(csi.final == 'F' ? 0 : m_col, std::max(m_row - n, m_row >= m_top ? m_top : 0));
        break;
    case 'B':
    case 'E':
        MoveTo(csi.final == 'E' ? 0 : m_col,
               std::min(m_row + n, m_row <= m_bottom ? m_bottom : m_lines - 1));
        break;
    case 'C':
        MoveTo(m_col + n, m_row);
        break;
    case 'D':
        // From a pending wrap the cursor is still on the last column.
        MoveTo(m_col - n, m_row);
        break;
    case 'G':
    case '`':
        MoveTo(n - 1, m_row);
        break;
    case 'H':
    case 'f': {
        // In origin mode, rows count from the region top and are clamped to its bottom. With
        // region 4 to 19, CSI 30;1 H gives 33, which becomes 19.
        int row = csi.Count(0) - 1 + originTop;
        if (m_origin) row = std::min(row, m_bottom);
        MoveTo(csi.Count(1) - 1, row);
        break;
    }
    case 'd': {
        int row = n - 1 + originTop;
        if (m_origin) row = std::min(row, m_bottom);
        MoveTo(m_col, row);
        break;
    }
    default:
        break;
    }
}

// Erased cells take the current attribute, as Blank uses m_attr.
void CTerminal::EraseInDisplay(int mode) {
    m_wrapPending = false;
    const TCell blank = Blank();
    switch (mode) {
    case 0:
        EraseInLine(0);
        for (int l = m_row + 1; l < m_lines; ++l)
            m_grid.FillCells(0, l, m_cols, blank);
        break;
    case 1:
        EraseInLine(1);
        for (int l = 0; l < m_row; ++l)
            m_grid.FillCells(0, l, m_cols, blank);
        break;
    case 2:
    case 3: // the scroll-back of an xterm; the screen here
        for (int l = 0; l < m_lines; ++l)
            m_grid.FillCells(0, l, m_cols, blank);
        break;
    default:
        break;
    }
}

void CTerminal::EraseInLine(int mode) {
    m_wrapPending = false;
    const TCell blank = Blank();
    switch (mode) {
    case 0:
        m_grid.FillCells(m_col, m_row, m_cols - m_col, blank);
        break;
    case 1:
        // The +1 includes the cursor cell itself.
        m_grid.FillCells(0, m_row, m_col + 1, blank);
        break;
    case 2:
        m_grid.FillCells(0, m_row, m_cols, blank);
        break;
    default:
        break;
    }
}

void CTerminal::EditSequence(const TCsi& csi) {
    const int n = csi.Count(0);
    m_wrapPending = false;
    switch (csi.final) {
    case 'L':
    case 'M':
        // Line insert and delete act only with the cursor inside the region, from its line to the
        // region bottom. The grid clips n.
        if (m_row < m_top || m_row > m_bottom) return;
        if (csi.final == 'L')
            m_grid.ScrollDown(m_row, m_bottom, n, Blank());
        else
            m_grid.ScrollUp(m_row, m_bottom, n, Blank());
        m_col = 0;
        return;
    case '@':
        InsertBlanks(std::min(n, m_cols - m_col));
        return;
    case 'P':
        DeleteChars(n);
        return;
    case 'X':
        m_grid.FillCells(m_col, m_row, std::min(n, m_cols - m_col), Blank());
        return;
    case 'S':
        // Scrolling up goes through ScrollRegionUp, so lines can reach scroll-back, while T
        // scrolls the grid directly.
        ScrollRegionUp(n);
        return;
    case 'T':
        if (csi.count > 1) return; // mouse highlight tracking, not a scroll
        m_grid.ScrollDown(m_top, m_bottom, n, Blank());
        return;
    case 'b':
        if (m_lastPrinted != 0) {
            // The repeat goes through Print, so wrapping, insert mode and wide characters apply to
            // each copy.
            const std::u32string text(static_cast<size_t>(std::min(n, kMaxRepeat)), m_lastPrinted);
            Print(text.data(), static_cast<int>(text.size()));
        }
        return;
    default:
        return;
    }
}

// On 24 lines, CSI 5;20 r gives rows 4 to 19, and CSI r gives 0 to 23. A bottom past the screen is
// clamped, and a region under two lines is ignored. The cursor then goes to the region top in
// origin mode, otherwise to (0,0).
void CTerminal::SetScrollRegion(const TCsi& csi) {
    const int top = csi.Count(0, 1) - 1;
    const int bottom = std::min(csi.Count(1, m_lines), m_lines) - 1;
    if (top >= bottom) return;
    m_top = top;
    m_bottom = bottom;
    MoveTo(0, m_origin ? m_top : 0);
}

void CTerminal::StatusRequest(const TCsi& csi) {
    if (csi.final == 'c') {
        if (csi.Count(0, 0) == 0) Reply("\x1b[?1;2c");
        return;
    }
    switch (csi.Raw(0)) {
    case 5:
        Reply("\x1b[0n");
        return;
    case 6: {
        // The report is 1-based and relative to the region top in origin mode. Row 4, column 9
        // without origin mode gives ESC[5;10R, with '?' echoed for the private form.
        const int row = m_row - (m_origin ? m_top : 0) + 1;
        const std::string answer = std::string("\x1b[") + (csi.prefix == '?' ? "?" : "") +
                                   std::to_string(row) + ";" + std::to_string(m_col + 1) + "R";
        Reply(answer);
        return;
    }
    default:
        return;
    }
}
