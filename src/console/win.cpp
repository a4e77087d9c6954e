/*
 * Win draws a rectangle on the console, optionally filled, double-framed and shadowed, after
 * reading the cells it will cover. The destructor writes those cells back, and Hide swaps them
 * with the screen. Writes are relative to the origin (the interior corner) and remember where they
 * stopped, so WriteNext and ClearToEnd continue there.
 */
#include "console/win.h"

#include "console/colours.h"
#include "console/console.h"
#include "console/text_convert.h"

#include <algorithm>

// Only the foreground survives. A bright one (8..15) becomes its dark counterpart, so 0x1E gives
// 6; any dark one becomes 8. The background becomes 0.
uint8_t ShadowAttr(uint8_t attr) {
    const int fg = attr & 0x0F;
    return static_cast<uint8_t>(fg >= 8 ? fg - 8 : 8);
}

Win::Win(int x, int y, int rightOrWidth, int bottomOrHeight, int fillColour, int frameColour,
         WinShadow shadow)
    : Win(::Console(), x, y, rightOrWidth, bottomOrHeight, fillColour, frameColour, shadow) {}

Win::Win(CConsole& console, int x, int y, int rightOrWidth, int bottomOrHeight, int fillColour,
         int frameColour, WinShadow shadow)
    : m_console(console) {
    Build(x, y, rightOrWidth, bottomOrHeight, fillColour, frameColour, shadow);
}

void Win::Build(int x, int y, int rightOrWidth, int bottomOrHeight, int fillColour, int frameColour,
                WinShadow shadow) {
    int columns = 0, lines = 0;
    m_console.GetSize(columns, lines);
    // A negative x centres the window and makes rightOrWidth a width: 80 columns and width 30 give
    // left 25, right 54. Otherwise rightOrWidth is the inclusive right column.
    if (x < 0) {
        m_left = (columns - rightOrWidth) / 2;
        m_right = m_left + rightOrWidth - 1;
    } else {
        m_left = x;
        m_right = rightOrWidth;
    }
    if (y < 0) {
        // A negative y divides the spare lines by -y. With 25 lines and height 10, y -2 gives top
        // 7 and bottom 16, while y -3 gives top 5.
        m_top = (lines - bottomOrHeight) / -y;
        m_bottom = m_top + bottomOrHeight - 1;
    } else {
        m_top = y;
        m_bottom = bottomOrHeight;
    }
    m_framed = frameColour >= 0;
    m_colour = fillColour < 0 ? m_console.DefaultAttr() : static_cast<uint8_t>(fillColour);
    // A shadow is drawn only when its extra line below and its two extra columns to the right fit
    // on the screen.
    m_shadow = ShadowsEnabled() && m_framed && shadow == WinShadow::Allow &&
               m_bottom + 1 <= lines - 1 && m_right + 2 <= columns - 1;
    // Cells are read before anything is drawn, including the shadow area, so the destructor
    // restores everything the window touched.
    const TCellRect saved = SavedRect();
    m_saved = m_console.ReadCells(saved.column, saved.line, saved.width, saved.height);

    std::lock_guard lock(ConsoleMutex());
    m_console.BeginUpdate();
    if (fillColour >= 0)
        m_console.FillRect(m_left, m_top, m_right - m_left + 1, m_bottom - m_top + 1, m_colour);
    if (m_shadow) DrawShadow();
    m_originX = m_left;
    m_originY = m_top;
    if (m_framed) {
        DrawFrame(static_cast<uint8_t>(frameColour));
        m_originX = m_left + 1;
        m_originY = m_top + 1;
    }
    m_console.EndUpdate();
}

TCellRect Win::SavedRect() const {
    return {m_left, m_top, m_right - m_left + 1 + (m_shadow ? 2 : 0),
            m_bottom - m_top + 1 + (m_shadow ? 1 : 0)};
}

void Win::DrawShadow() {
    const auto darken = [this](int column, int line) {
        TCell cell = m_console.CellAt(column, line);
        cell.attr = ShadowAttr(cell.attr);
        m_console.WriteCells(column, line, 1, 1, &cell);
    };
    // The shadow is the line below, starting two columns in, plus the two columns to the right,
    // starting one line down. Each cell keeps its character; only its attribute is darkened.
    for (int c = m_left + 2; c <= m_right + 2; ++c)
        darken(c, m_bottom + 1);
    for (int l = m_top + 1; l <= m_bottom; ++l) {
        darken(m_right + 1, l);
        darken(m_right + 2, l);
    }
}

void Win::DrawFrame(uint8_t attr) {
    const int inner = std::max(m_right - m_left - 1, 0);
    std::u32string top =
        U"\u2554" + std::u32string(static_cast<size_t>(inner), U'\u2550') + U"\u2557";
    std::u32string bottom =
        U"\u255A" + std::u32string(static_cast<size_t>(inner), U'\u2550') + U"\u255D";
    m_console.WriteString(m_left, m_top, top, attr);
    for (int l = m_top + 1; l < m_bottom; ++l) {
        m_console.WriteString(m_left, l, std::u32string_view(U"\u2551"), attr);
        m_console.WriteString(m_right, l, std::u32string_view(U"\u2551"), attr);
    }
    // A one-line window gets no bottom line, which would overwrite its top line.
    if (m_bottom > m_top) m_console.WriteString(m_left, m_bottom, bottom, attr);
}

Win::~Win() {
    // A hidden window holds its own image, not what is under it: the screen
    // already shows the covered cells.
    if (m_hidden) return;
    const TCellRect r = SavedRect();
    m_console.WriteCells(r.column, r.line, r.width, r.height, m_saved.data());
}

int Win::InteriorWidth() const {
    return m_right - m_left + 1 - (m_framed ? 2 : 0);
}

int Win::InteriorHeight() const {
    return m_bottom - m_top + 1 - (m_framed ? 2 : 0);
}

void Win::WriteWide(int x, int y, std::u32string_view text, uint8_t attr) {
    const size_t nul = text.find(U'\0');
    if (nul != std::u32string_view::npos) text = text.substr(0, nul);
    m_console.WriteString(m_originX + x, m_originY + y, text, attr);
    // The write position counts code points after the cut at the first NUL: x 4 with "abc" leaves
    // m_writeX at 7.
    m_writeX = x + static_cast<int>(text.size());
    m_writeY = y;
}

void Win::WriteText(int x, int y, std::string_view text, uint8_t attr) {
    WriteWide(x, y, CodePageToU32(text.substr(0, text.find('\0')), m_console.CodePage()), attr);
}

void Win::WriteCells(int x, int y, const TCell* cells) {
    if (cells == nullptr) return;
    int n = 0;
    // The cell string ends at the first cell whose character is 0; n counts the cells before it to
    // advance the write position.
    while (cells[n].ch != 0)
        ++n;
    m_console.WriteCellString(m_originX + x, m_originY + y, cells);
    m_writeX = x + n;
    m_writeY = y;
}

void Win::WriteNext(std::string_view text, uint8_t attr) {
    WriteText(m_writeX, m_writeY, text, attr);
}

void Win::WriteNextWide(std::u32string_view text, uint8_t attr) {
    WriteWide(m_writeX, m_writeY, text, attr);
}

void Win::ClearToEnd(uint8_t attr) {
    const int interiorRight = m_framed ? m_right - 1 : m_right;
    const int from = m_originX + m_writeX;
    if (from > interiorRight) return;
    m_console.WriteRepeated(from, m_originY + m_writeY, interiorRight - from + 1,
                            TCell{U' ', attr});
}

void Win::Clear() {
    m_console.FillRect(m_originX, m_originY, InteriorWidth(), InteriorHeight(), m_colour);
}

void Win::Scroll(int x, int y, int width, int height, int count) {
    if (count > 0)
        m_console.ScrollUp(m_originX + x, m_originY + y, width, height, count, m_colour);
    else if (count < 0)
        m_console.ScrollDown(m_originX + x, m_originY + y, width, height, -count, m_colour);
}

void Win::SetTitleWide(int line, std::u32string_view text) {
    // Centres the text in the interior; text wider than the interior starts at offset 0.
    const int offset = std::max((InteriorWidth() - static_cast<int>(text.size())) / 2, 0);
    m_console.WriteString(m_originX + offset, m_originY + line, text, m_colour);
}

void Win::SetTitle(int line, std::string_view text) {
    SetTitleWide(line, CodePageToU32(text.substr(0, text.find('\0')), m_console.CodePage()));
}

void Win::Hide(bool hide) {
    // Hiding and showing are the same swap: the screen under the window goes into m_saved and the
    // saved cells go onto the screen, so the next call reverses it.
    if (hide == m_hidden) return;
    const TCellRect r = SavedRect();
    std::lock_guard lock(ConsoleMutex());
    std::vector<TCell> screen = m_console.ReadCells(r.column, r.line, r.width, r.height);
    m_console.WriteCells(r.column, r.line, r.width, r.height, m_saved.data());
    m_saved = std::move(screen);
    m_hidden = hide;
}
