// Drawing the viewer: text rows (coloured by the syntax definition when one
// applies, the last hit highlighted), hex rows, the status line and the
// function-key bar.
#include "viewer/viewer.h"

#include "console/colours.h"
#include "dialogs/wide_text.h"
#include "foundation/options.h"
#include "text/raw_bytes.h"
#include "viewer/hex_line.h"
#include "viewer/key_bar_line.h"
#include "viewer/status_line.h"

#include <algorithm>
#include <vector>

namespace {

uint8_t HitAttr(uint8_t attr) {
    return InverseAttr(attr);
}

} // namespace

// Text or hex rows are drawn before the status line and key bar, and that drawing also sets
// m_bottom to the first position below the screen; all output sits between BeginUpdate and
// EndUpdate.
void CViewer::Draw() {
    m_console.BeginUpdate();
    if (m_hex)
        DrawHex();
    else
        DrawText();
    DrawStatus();
    DrawKeyBar();
    m_console.EndUpdate();
}

// Walks whole lines from m_top. Each line's characters get their attributes first, then are cut
// into rows at the offsets in line->rows. It stops when the screen is full or the file ends.
void CViewer::DrawText() {
    const uint8_t base = ColourOf(ColourClass::FileViewer);
    const int rows = TextRows();
    const int width = Width();
    const int tab = TabWidth();
    const int64_t size = m_file.Size();
    const bool colour = m_syntax.Active();
    std::vector<TCell> cells(static_cast<size_t>(width));
    std::vector<uint8_t> attrs;
    TSyntaxState state;
    int64_t lastRecord = -1;
    int64_t pos = m_top;
    int row = 0;
    bool firstLine = true;
    while (row < rows && pos < size) {
        const auto line = LineContaining(pos);
        attrs.assign(line->chars.size(), base);
        if (colour) {
            // The syntax state is looked up only for the first line shown. After that, the state
            // left by one line seeds the next, so lines must be coloured in order.
            if (firstLine) {
                state = SyntaxStateAt(line->start);
                lastRecord = line->start;
            }
            m_syntax.SetState(state);
            m_syntax.ColourChars(line->chars.data(), line->chars.size(), attrs.data());
            state = m_syntax.GetState();
            // Once 4096 or more bytes have been coloured since the last record, the state at the
            // next line's start is added to m_states. For example, with lastRecord 0 and next 5000
            // a record is made at 5000, and the next one no sooner than 9096.
            if (line->next - lastRecord >= 4096) {
                m_states.Add(line->next, state, true);
                lastRecord = line->next;
            }
        }
        firstLine = false;
        // Only on the first line can pos fall inside a line (a wrapped row), so drawing starts at
        // the row holding it; later lines begin at their row 0.
        for (size_t k = RowOfPosition(*line, pos); k < line->rows.size() && row < rows; ++k) {
            const size_t from = line->rows[k];
            const size_t to = k + 1 < line->rows.size() ? line->rows[k + 1] : line->chars.size();
            std::fill(cells.begin(), cells.end(), TCell{U' ', base});
            int column = 0;
            // Wrapped rows ignore the horizontal scroll.
            const int left = m_wrap ? 0 : m_left;
            // column counts cells from the row's start, and cells left of `left` are dropped. With
            // m_left 10, a character at column 12 lands in cell 2.
            for (size_t i = from; i < to && column - left < width; ++i) {
                const char32_t c = line->chars[i];
                const int n = CharCells(c, column, tab);
                uint8_t attr = attrs[i];
                // A character is part of the hit when its bytes [At(i), At(i+1)) overlap [m_found,
                // m_found + m_foundLength), so a character only partly inside is highlighted
                // whole.
                if (m_found >= 0 && line->At(i + 1) > m_found &&
                    line->At(i) < m_found + m_foundLength)
                    attr = HitAttr(attr);
                // A character taking n cells (a tab or a wide character) is written into every one
                // of them.
                const char32_t shown = c == U'\t' ? U' ' : DisplayChar(c);
                for (int j = 0; j < n; ++j, ++column)
                    if (column >= left && column - left < width)
                        cells[static_cast<size_t>(column - left)] = TCell{shown, attr};
            }
            m_console.WriteCells(0, row, width, 1, cells.data());
            ++row;
            // pos becomes the byte position of the next row, or the next line's start after the
            // last row; after the loop it is the first position not shown.
            pos = k + 1 < line->rows.size() ? line->At(line->rows[k + 1]) : line->next;
        }
    }
    m_bottom = pos;
    if (row < rows) m_console.FillRect(0, row, width, rows - row, base);
}

// Chooses the code page for the character column: the translation when one is set, else the file's
// own code page, else the default.
void CViewer::DrawHex() {
    const uint8_t base = ColourOf(ColourClass::FileViewer);
    const int rows = TextRows();
    const int width = Width();
    const int64_t size = m_file.Size();
    int page = 0;
    if (m_translation > 0)
        page = m_translation;
    else if (m_fileEncoding.format == TextFormat::CodePage)
        page = m_fileEncoding.codePage;
    else
        page = DefaultTextCodePage();
    const CCodePageTable* table = CCodePageTable::Get(page);
    std::vector<TCell> cells(static_cast<size_t>(width));
    int64_t pos = m_top;
    int row = 0;
    for (; row < rows && pos < size; ++row) {
        uint8_t bytes[kHexBytesPerLine];
        // The last row may hold fewer bytes than kHexBytesPerLine; a read of 0 bytes ends the
        // drawing early.
        const size_t n = m_cache.Read(pos, bytes, kHexBytesPerLine);
        if (n == 0) break;
        THexCells where;
        // Besides the row text, HexLine fills `where` with each byte's cell columns, and the hit
        // highlight below uses them.
        const std::u32string text = HexLine(pos, bytes, n, table, &where);
        std::fill(cells.begin(), cells.end(), TCell{U' ', base});
        for (size_t i = 0; i < text.size() && i < cells.size(); ++i)
            cells[i].ch = text[i];
        for (size_t i = 0; i < n; ++i) {
            const int64_t at = pos + static_cast<int64_t>(i);
            if (m_found < 0 || at < m_found || at >= m_found + m_foundLength) continue;
            // For each byte in the hit, both hex digit cells and its character cell are
            // highlighted; columns at or past the width are skipped.
            for (int c : {where.digits[i], where.digits[i] + 1, where.character[i]})
                if (c < width) cells[static_cast<size_t>(c)].attr = HitAttr(base);
        }
        m_console.WriteCells(0, row, width, 1, cells.data());
        pos += static_cast<int64_t>(n);
    }
    m_bottom = pos;
    if (row < rows) m_console.FillRect(0, row, width, rows - row, base);
}

void CViewer::DrawStatus() {
    const int width = Width();
    std::u32string text =
        StatusLineText(ToU32(m_name), m_file.Size(), m_top, width, Options().ThousandSep);
    if (m_follow) {
        const std::u32string message = U"Follow Mode ON - ESC to cancel";
        // In follow mode the message replaces all but the last 16 cells of the status text, padded
        // with spaces when the room is longer.
        const size_t room = static_cast<size_t>(std::max(0, width - 16));
        for (size_t i = 0; i < room; ++i)
            text[i] = i < message.size() ? message[i] : U' ';
    }
    m_console.WriteString(0, m_console.Lines() - 2, text, ColourOf(ColourClass::ColumnHeading));
}

void CViewer::DrawKeyBar() {
    DrawKeyBarLine(m_console,
                   {"1Help", m_wrap ? "2Unwrap" : "2Wrap", "3", m_hex ? "4ASCII" : "4Hex", "5", "6",
                    "7Search", "8Home", "9End", "10Quit"});
}
