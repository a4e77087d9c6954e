// The terminal state: printing, C0 controls, escape sequences, cursor
// movement and scrolling.
#include "exec/terminal.h"

#include "exec/char_width.h"

#include <algorithm>

namespace {
// The DEC special graphics set for 0x5F..0x7E.
constexpr char32_t kLineDrawing[32] = {
    U' ',      U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0',
    U'\u00B1', U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C',
    U'\u23BA', U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C', U'\u2524', U'\u2534',
    U'\u252C', U'\u2502', U'\u2264', U'\u2265', U'\u03C0', U'\u2260', U'\u00A3', U'\u00B7'};
constexpr int kRunLength = 256;
} // namespace

// The low nibble of defaultAttr is the foreground and the high nibble the background, so 0x1E
// gives fg 14 and bg 1. The grid size is read once here. The scroll region starts as the whole
// screen, and the parser holds this object as its sink.
CTerminal::CTerminal(ITermGrid& grid, uint8_t defaultAttr)
    : m_grid(grid), m_parser(*this), m_cols(grid.Columns()), m_lines(grid.Lines()),
      m_defaultAttr(defaultAttr), m_fg(defaultAttr & 0x0F), m_bg(defaultAttr >> 4),
      m_attr(defaultAttr), m_bottom(grid.Lines() - 1) {}

void CTerminal::SetCursorPosition(int column, int line) {
    MoveTo(column, line);
    UpdateCursor();
}

// The cursor is drawn and the grid flushed once per chunk, not once per event.
void CTerminal::Feed(std::string_view bytes) {
    m_parser.Feed(bytes);
    UpdateCursor();
    m_grid.Flush();
}

void CTerminal::Finish() {
    if (m_alternate) {
        LeaveAlternate();
        UpdateCursor();
        m_grid.Flush();
    }
}

void CTerminal::UpdateCursor() {
    m_grid.SetCursor(m_col, m_row, m_cursorVisible);
}

void CTerminal::Reply(std::string_view bytes) {
    if (m_reply) m_reply(bytes);
}

// Clamps to the grid. On 80 columns, column 100 becomes 79.
void CTerminal::MoveTo(int col, int row) {
    m_col = std::clamp(col, 0, m_cols - 1);
    m_row = std::clamp(row, 0, m_lines - 1);
    m_wrapPending = false;
}

// While the active set is '0', bytes 0x5F to 0x7E map through the line-drawing table, so 'q'
// (0x71) gives index 0x12, which is U+2500. Code points below U+0300 are taken as one cell without
// a lookup. Zero-width marks are skipped and not remembered for REP. A wide character flushes the
// pending run first to keep the order.
void CTerminal::Print(const char32_t* text, int count) {
    TCell run[kRunLength];
    int n = 0;
    const auto flush = [&] {
        if (n > 0) PutRun(run, n);
        n = 0;
    };
    for (int i = 0; i < count; ++i) {
        char32_t ch = text[i];
        if (m_g[m_gl] == '0' && ch >= 0x5F && ch <= 0x7E) ch = kLineDrawing[ch - 0x5F];
        const int width = ch < 0x300 ? 1 : CharCellWidth(ch);
        if (width == 0) continue; // combining marks have no cell of their own
        m_lastPrinted = ch;
        if (width == 2) {
            flush();
            PutWide(ch);
            continue;
        }
        run[n++] = TCell{ch, m_attr};
        if (n == kRunLength) flush();
    }
    flush();
}

// Writes cells at the cursor, wrapping at the right margin.
void CTerminal::PutRun(const TCell* cells, int count) {
    while (count > 0) {
        if (m_wrapPending) {
            if (m_autowrap) {
                m_col = 0;
                LineFeed();
            }
            m_wrapPending = false;
        }
        const int room = m_cols - m_col;
        const int n = std::min(count, room);
        // Insert mode pushes the rest of the line right before the cells are written.
        if (m_insert) InsertBlanks(n);
        m_grid.WriteCells(m_col, m_row, cells, n);
        cells += n;
        count -= n;
        m_col += n;
        if (m_col >= m_cols) {
            m_col = m_cols - 1;
            m_wrapPending = m_autowrap;
        }
    }
}

// A wide character needs two cells. At the last column or with a wrap pending, auto-wrap moves to
// the next line. It blanks the last cell only when the cursor stood on it without a pending wrap.
// Without auto-wrap, the character lands on the last two columns.
void CTerminal::PutWide(char32_t ch) {
    if (m_wrapPending || m_col >= m_cols - 1) {
        if (!m_autowrap) {
            m_col = std::max(0, m_cols - 2);
        } else {
            // A wide character never splits: the last cell stays blank.
            if (!m_wrapPending && m_col == m_cols - 1) m_grid.FillCells(m_col, m_row, 1, Blank());
            m_col = 0;
            LineFeed();
        }
        m_wrapPending = false;
    }
    // A one-column grid cannot hold a wide character, so it is dropped.
    if (m_cols < 2) return;
    // The second cell holds a blank of the same colour: the console draws
    // the glyph in the first cell.
    const TCell cells[2] = {TCell{ch, m_attr}, TCell{U' ', m_attr}};
    if (m_insert) InsertBlanks(2);
    m_grid.WriteCells(m_col, m_row, cells, 2);
    m_col += 2;
    if (m_col >= m_cols) {
        m_col = m_cols - 1;
        m_wrapPending = m_autowrap;
    }
}

// Shifts the line right from the cursor, and cells pushed past the margin are lost. On 80 columns
// at column 10 with count 3, the 67 cells from column 10 move to column 13 and columns 10 to 12
// are blanked.
void CTerminal::InsertBlanks(int count) {
    const int tail = m_cols - m_col - count;
    if (tail > 0) {
        std::vector<TCell> line(static_cast<size_t>(tail));
        m_grid.ReadCells(m_col, m_row, tail, line.data());
        m_grid.WriteCells(m_col + count, m_row, line.data(), tail);
    }
    m_grid.FillCells(m_col, m_row, std::min(count, m_cols - m_col), Blank());
}

// This is the mirror image. At column 10 with count 3, the 67 cells from column 13 move to column
// 10 and columns 77 to 79 are blanked.
void CTerminal::DeleteChars(int count) {
    count = std::min(count, m_cols - m_col);
    const int tail = m_cols - m_col - count;
    if (tail > 0) {
        std::vector<TCell> line(static_cast<size_t>(tail));
        m_grid.ReadCells(m_col + count, m_row, tail, line.data());
        m_grid.WriteCells(m_col, m_row, line.data(), tail);
    }
    m_grid.FillCells(m_cols - count, m_row, count, Blank());
}

void CTerminal::Control(char32_t c) {
    switch (c) {
    case 0x07:
        m_grid.Bell();
        break;
    case 0x08:
        m_wrapPending = false;
        if (m_col > 0) --m_col;
        break;
    // Tab stops are fixed every 8 columns and capped at the last column, so column 13 goes to 16,
    // and column 75 on 80 columns goes to 79.
    case 0x09:
        m_col = std::min((m_col / 8 + 1) * 8, m_cols - 1);
        m_wrapPending = false;
        break;
    case 0x0A:
    case 0x0B: // VT and FF move down like a line feed
    case 0x0C:
        LineFeed();
        break;
    case 0x0D:
        m_col = 0;
        m_wrapPending = false;
        break;
    case 0x0E: // SO: G1 into use
        m_gl = 1;
        break;
    case 0x0F: // SI: G0 back
        m_gl = 0;
        break;
    default:
        break;
    }
}

// At the region bottom the region scrolls. Below the region the cursor moves down without
// scrolling and stops at the last line.
void CTerminal::LineFeed() {
    m_wrapPending = false;
    if (m_row == m_bottom)
        ScrollRegionUp(1);
    else if (m_row < m_lines - 1)
        ++m_row;
}

// This mirrors LineFeed, scrolling the region down when the cursor is at its top.
void CTerminal::ReverseIndex() {
    m_wrapPending = false;
    if (m_row == m_top)
        m_grid.ScrollDown(m_top, m_bottom, 1, Blank());
    else if (m_row > 0)
        --m_row;
}

// Count is capped at the region height. Lines go to scroll-back only for a whole-screen region on
// the main screen, and they are read top down before the scroll removes them.
void CTerminal::ScrollRegionUp(int count) {
    count = std::min(count, m_bottom - m_top + 1);
    if (count <= 0) return;
    if (m_scrollback && !m_alternate && m_top == 0 && m_bottom == m_lines - 1) {
        std::vector<TCell> line(static_cast<size_t>(m_cols));
        for (int i = 0; i < count; ++i) {
            m_grid.ReadCells(0, i, m_cols, line.data());
            m_scrollback(line.data(), m_cols);
        }
    }
    m_grid.ScrollUp(m_top, m_bottom, count, Blank());
}

void CTerminal::SaveCursor(TSavedCursor& to) const {
    to.col = m_col;
    to.row = m_row;
    to.fg = m_fg;
    to.bg = m_bg;
    to.bold = m_bold;
    to.underline = m_underline;
    to.reverse = m_reverse;
    to.origin = m_origin;
    to.g[0] = m_g[0];
    to.g[1] = m_g[1];
    to.gl = m_gl;
}

// Going through MoveTo clamps the position to the current grid and clears a pending wrap.
// UpdateAttr rebuilds the cell attribute from the restored pen.
void CTerminal::RestoreCursor(const TSavedCursor& from) {
    MoveTo(from.col, from.row);
    m_fg = from.fg;
    m_bg = from.bg;
    m_bold = from.bold;
    m_underline = from.underline;
    m_reverse = from.reverse;
    m_origin = from.origin;
    m_g[0] = from.g[0];
    m_g[1] = from.g[1];
    m_gl = from.gl;
    UpdateAttr();
}

void CTerminal::Escape(char intermediate, char final) {
    // ESC ( and ESC ) designate G0 and G1, and a final of '0' turns on the line-drawing mapping in
    // Print.
    if (intermediate == '(' || intermediate == ')') {
        m_g[intermediate == '(' ? 0 : 1] = final;
        return;
    }
    if (intermediate != 0) return; // other character sets, DECALN and the like
    switch (final) {
    case '7':
        SaveCursor(m_saved);
        break;
    case '8':
        RestoreCursor(m_saved);
        break;
    case 'D':
        LineFeed();
        break;
    case 'E':
        m_col = 0;
        LineFeed();
        break;
    case 'M':
        ReverseIndex();
        break;
    case '=':
        m_appKeypad = true;
        break;
    case '>':
        m_appKeypad = false;
        break;
    case 'c':
        FullReset();
        break;
    default:
        break;
    }
}
