// Terminal-like output at the cursor: the command echo and the output of
// programs run without a terminal session.
#include "console/console.h"
#include "console/text_convert.h"

namespace {
bool IsPrintable(char32_t ch) {
    return ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F);
}
} // namespace

void CConsole::TeletypeWrite(std::string_view utf8) {
    if (ITerminalSession* terminal = m_terminal) {
        terminal->WriteText(utf8);
        return;
    }
    const std::u32string text = Utf8ToU32(utf8);
    std::lock_guard lock(ConsoleMutex());
    // One repaint at the end instead of one per character or scrolled line.
    BeginUpdate();
    int column = m_cursorColumn;
    int line = m_cursorLine;
    const auto lineFeed = [&] {
        column = 0;
        ++line;
        while (line > m_lines - 1) {
            --line;
            m_scrollback.LineScrolledOff(Row(0), m_columns);
            ScrollUp(0, 0, m_columns, m_lines, 1, m_defaultAttr);
        }
    };
    for (char32_t ch : text) {
        if (column >= m_columns) lineFeed();
        switch (ch) {
        case U'\t':
            column = (column / 8 + 1) * 8;
            break;
        case U'\r':
            column = 0;
            break;
        case U'\b':
            if (column > 0) --column;
            break;
        case U'\n':
            lineFeed();
            break;
        default:
            if (IsPrintable(ch) && line >= 0 && column >= 0) {
                const TCell cell{ch, m_defaultAttr};
                WriteRun(column, line, &cell, 1);
                ++column;
            }
            break;
        }
    }
    SetCursorPos(column, line);
    EndUpdate();
}
