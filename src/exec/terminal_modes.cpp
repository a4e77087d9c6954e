// Modes set and reset by control sequences, the alternate screen, resets.
#include "exec/terminal.h"

// Each parameter is a mode number. A "?" prefix sends every one of them to the private set;
// without it only mode 4 (insert) is acted on, and the others are ignored.
void CTerminal::SetModes(const TCsi& csi, bool on) {
    for (int i = 0; i < csi.count; ++i) {
        const int mode = csi.Raw(i);
        if (csi.prefix == '?')
            SetPrivateMode(mode, on);
        else if (mode == 4)
            m_insert = on;
    }
}

void CTerminal::SetPrivateMode(int mode, bool on) {
    switch (mode) {
    case 1:
        m_appCursor = on;
        break;
    case 6:
        m_origin = on;
        MoveTo(0, on ? m_top : 0);
        break;
    case 7:
        m_autowrap = on;
        // Turning autowrap off drops a deferred wrap, so a character written later is not moved to
        // the next line.
        if (!on) m_wrapPending = false;
        break;
    case 25:
        m_cursorVisible = on;
        break;
    case 47:
    case 1047:
        // Mode 47 switches screens and keeps whatever the alternate grid shows; 1047 also blanks
        // it.
        if (on)
            EnterAlternate(mode == 1047);
        else
            LeaveAlternate();
        break;
    case 1048:
        if (on)
            SaveCursor(m_saved);
        else
            RestoreCursor(m_saved);
        break;
    case 1049:
        if (on) {
            // A repeated 1049 while already on the alternate screen does nothing, so the main
            // screen's saved cursor is not overwritten.
            if (m_alternate) break;
            // This uses its own slot, m_savedAlternate, so saves through 1048 (m_saved) cannot
            // overwrite the cursor restored on leaving.
            SaveCursor(m_savedAlternate);
            EnterAlternate(true);
        } else if (m_alternate) {
            LeaveAlternate();
            RestoreCursor(m_savedAlternate);
        }
        break;
    case 2004:
        m_bracketedPaste = on;
        break;
    default:
        // Mouse reporting (9, 1000-1006, 1015), focus events, blinking and
        // the rest: the console sends no such events, so nothing changes.
        break;
    }
}

// The whole visible grid is copied row by row into m_mainScreen, row l starting at l * m_cols. For
// 80 columns by 25 lines that is 2000 cells, and row 3 starts at 240. The early return keeps a
// second call from saving alternate contents over the main screen.
void CTerminal::EnterAlternate(bool clear) {
    if (m_alternate) return;
    m_mainScreen.resize(static_cast<size_t>(m_cols) * m_lines);
    for (int l = 0; l < m_lines; ++l)
        m_grid.ReadCells(0, l, m_cols, &m_mainScreen[static_cast<size_t>(l) * m_cols]);
    m_alternate = true;
    if (clear) {
        const TCell blank{U' ', m_attr};
        // Cleared cells take the current attribute, not the default one.
        for (int l = 0; l < m_lines; ++l)
            m_grid.FillCells(0, l, m_cols, blank);
    }
}

void CTerminal::LeaveAlternate() {
    if (!m_alternate) return;
    m_alternate = false;
    // This restores the main screen with the same row-major layout used when it was saved, then
    // frees the copy.
    for (int l = 0; l < m_lines; ++l)
        m_grid.WriteCells(0, l, &m_mainScreen[static_cast<size_t>(l) * m_cols], m_cols);
    m_mainScreen.clear();
}

void CTerminal::SoftReset() {
    m_insert = false;
    m_origin = false;
    m_autowrap = true;
    m_cursorVisible = true;
    m_appCursor = false;
    m_appKeypad = false;
    m_top = 0;
    // The scroll region goes back to the full screen.
    m_bottom = m_lines - 1;
    // Colours come from the default attribute: the low nibble is the foreground and the high
    // nibble the background, so 0x17 gives foreground 7 and background 1.
    m_fg = m_defaultAttr & 0x0F;
    m_bg = m_defaultAttr >> 4;
    m_bold = m_underline = m_reverse = false;
    m_g[0] = m_g[1] = 'B';
    m_gl = 0;
    UpdateAttr();
    // The saved cursor is reset but keeps the colours just restored.
    m_saved = TSavedCursor{};
    m_saved.fg = m_fg;
    m_saved.bg = m_bg;
}

void CTerminal::FullReset() {
    // Leaving the alternate screen first makes the erase and home below act on the main screen.
    // Bracketed paste is cleared only here, not by SoftReset.
    LeaveAlternate();
    SoftReset();
    m_bracketedPaste = false;
    EraseInDisplay(2);
    MoveTo(0, 0);
}
