// Drawing the editor: the text rows (syntax colours, the marked block,
// tabs expanded, the view scrolled sideways), the status line, the
// function-key bar and the cursor (larger in overstrike mode).
#include "console/colours.h"
#include "dialogs/path_shorten.h"
#include "dialogs/wide_text.h"
#include "editor/columns.h"
#include "editor/editor.h"
#include "text/raw_bytes.h"
#include "viewer/key_bar_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Cursor sizes passed to SetCursorSize for overstrike and insert mode.
constexpr int kOverstrikeCursor = 80;
constexpr int kInsertCursor = 15;

// The letter the status line shows for a line ending; Mixed, and any value not listed, show a
// blank.
char LineEndLetter(LineEnd end) {
    switch (end) {
    case LineEnd::CrLf:
        return 'D';
    case LineEnd::Lf:
        return 'U';
    case LineEnd::Cr:
        return 'M';
    case LineEnd::Nul:
        return 'N';
    case LineEnd::None:
        return '-';
    case LineEnd::Unknown:
        return '?';
    case LineEnd::Mixed:
        return ' ';
    }
    return ' ';
}

} // namespace

// Passes the lowest line the buffer changed to the syntax state cache, which drops its states from
// that line on. The cached top-line state is dropped only for a change above the top line, because
// the state at the start of a line depends only on the lines before it.
void OXEditor::SyncChanges() {
    const int lowest = Buffer().TakeLowestChange();
    if (lowest == OXEditorBuffer::kNoChange) return;
    m_syntaxLines.Changed(lowest);
    if (lowest < m_topStateLine) m_topStateLine = -1;
}

void OXEditor::Draw() {
    // SyncChanges must come first so that DrawText uses states that match the current text.
    SyncChanges();
    m_console.BeginUpdate();
    DrawText();
    DrawStatus();
    DrawKeyBar();
    m_console.EndUpdate();
    // The cursor is placed after EndUpdate so it ends up over the text just drawn.
    PlaceCursor();
}

void OXEditor::DrawText() {
    const OXEditorBuffer& b = Buffer();
    const TEditorView& view = b.View();
    const uint8_t base = ColourOf(ColourClass::FileViewer);
    const uint8_t marked = ColourOf(ColourClass::Highlight);
    const int rows = TextRows();
    const int width = Width();
    const int tab = TabWidth();
    const bool colour = m_syntax.Active();
    if (colour) {
        // The state at the top line is cached and looked up again only when the top line moves or
        // m_topStateLine has been set to -1.
        if (m_topStateLine != view.topLine) {
            m_topState = m_syntaxLines.StateAt(view.topLine);
            m_topStateLine = view.topLine;
        }
        // The syntax state is set once, before the first row, and the rows are then coloured from
        // top to bottom.
        m_syntax.SetState(m_topState);
    }
    const TBlock& block = b.Block();
    const bool hasBlock = m_edits.HasBlock();
    // OrderedBlock gives start before end, whichever way the block was marked.
    const TRegion range = m_edits.OrderedBlock();
    std::vector<TCell> cells(static_cast<size_t>(width));
    std::vector<uint8_t> attrs;
    for (int row = 0; row < rows; ++row) {
        const int n = view.topLine + row;
        std::fill(cells.begin(), cells.end(), TCell{U' ', base});
        // Rows past the last line are written as blank cells in the base colour.
        if (n >= b.LineCount()) {
            m_console.WriteCells(0, row, width, 1, cells.data());
            continue;
        }
        const std::u32string_view text = b.LineText(n);
        attrs.assign(text.size(), base);
        if (colour) m_syntax.ColourChars(text.data(), text.size(), attrs.data());
        const bool columnRow =
            hasBlock && block.column && n >= range.start.line && n <= range.end.line;
        int column = 0;
        // Columns left of leftColumn are counted but not stored, and the loop stops at the right
        // edge of the screen.
        for (size_t i = 0; i < text.size() && column < view.leftColumn + width; ++i) {
            const char32_t c = text[i];
            // A tab runs to the next multiple of the tab width: with a width of 8, column 3 goes
            // to 8 and column 8 goes to 16.
            const int next = c == U'\t' ? (column / tab + 1) * tab : column + 1;
            uint8_t attr = attrs[i];
            if (hasBlock && !block.column) {
                const TTextPos p{n, static_cast<int>(i)};
                // A stream block is half-open: the character at range.end is not marked.
                if (range.start <= p && p < range.end) attr = marked;
            }
            const char32_t shown = c == U'\t' ? U' ' : DisplayChar(c);
            // Only columns inside the window are stored, so a tab that crosses the left edge shows
            // just its visible part.
            for (int k = column; k < next; ++k)
                if (k >= view.leftColumn && k - view.leftColumn < width)
                    cells[static_cast<size_t>(k - view.leftColumn)] = TCell{shown, attr};
            column = next;
        }
        // A stream block that goes on past the end of this line shows the
        // line break as one marked cell.
        if (hasBlock && !block.column &&
            range.start <= TTextPos{n, static_cast<int>(text.size())} && n < range.end.line &&
            column >= view.leftColumn && column - view.leftColumn < width)
            cells[static_cast<size_t>(column - view.leftColumn)].attr = marked;
        // A column block marks screen columns and not characters, so columns beyond the end of a
        // short line are marked too. With leftColumn 5 and a block from column 3 to 10, cells 0 to
        // 4 are marked.
        if (columnRow)
            for (int k = std::max(range.start.index, view.leftColumn);
                 k < range.end.index && k - view.leftColumn < width; ++k)
                cells[static_cast<size_t>(k - view.leftColumn)].attr = marked;
        m_console.WriteCells(0, row, width, 1, cells.data());
    }
}

// The line is "Edit: ", then the name shortened and padded to width minus 52, then the flags,
// position, character code and encoding; on an 80-column screen the name gets 28 columns.
std::u32string OXEditor::StatusText() const {
    const OXEditorBuffer& b = m_doc.Buffer();
    const int width = m_console.Columns();
    const TTextPos cursor = b.Cursor();
    std::u32string name = ShortenPath(ToU32(m_doc.Name()), std::max(0, width - 52));
    name.resize(static_cast<size_t>(std::max(0, width - 52)), U' ');
    char letter = LineEndLetter(b.LineEndOf(cursor.line));
    // In a file with mixed line ends the letter is lowercased, so 'D' shows as 'd'; the blank and
    // the signs are left as they are.
    if (b.FileLineEnd() == LineEnd::Mixed && letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter - 'A' + 'a');
    const std::u32string_view line = b.LineText(cursor.line);
    char character[24] = "EOL";
    // Past the last character the field shows EOL; otherwise it shows the code in decimal and hex,
    // and a raw byte shows the byte's own value.
    if (cursor.index < static_cast<int>(line.size())) {
        char32_t c = line[static_cast<size_t>(cursor.index)];
        if (IsRawByteChar(c)) c = RawByteValue(c);
        std::snprintf(character, sizeof character, "%3u x%02X", static_cast<unsigned>(c),
                      static_cast<unsigned>(c));
    }
    // The column counts tabs as expanded and is shown 1-based, like the line number.
    const int column = ColumnOf(line, cursor.index, m_settings.tabWidth);
    char tail[128];
    std::snprintf(tail, sizeof tail, " %c%c%c%c Line %-5d Col %-4d %-11s %s", letter,
                  m_settings.autoIndent ? 'I' : ' ', m_doc.Modified() ? '*' : ' ',
                  m_literalNext ? '"' : ' ', cursor.line + 1, column + 1, character,
                  EncodingName(b.Encoding()).c_str());
    std::u32string text = U"Edit: " + name;
    // The tail is plain ASCII and is widened one byte at a time.
    for (const char* p = tail; *p; ++p)
        text.push_back(static_cast<unsigned char>(*p));
    // resize pads or cuts the text to exactly the screen width.
    text.resize(static_cast<size_t>(width), U' ');
    return text;
}

void OXEditor::DrawStatus() {
    // The status line is the second line from the bottom.
    m_console.WriteString(0, m_console.Lines() - 2, StatusText(),
                          ColourOf(ColourClass::ColumnHeading));
}

void OXEditor::DrawKeyBar() {
    DrawKeyBarLine(m_console, {"1Help", "2Save", "3SaveAs", "4Cut", "5Copy", "6Paste", "7Search",
                               "8Rplace", "9Menu", "10Quit"});
}

void OXEditor::PlaceCursor() {
    const TEditorView& view = Buffer().View();
    m_console.SetCursorPos(view.cursorColumn, view.cursorRow);
    m_console.SetCursorSize(m_settings.overstrike ? kOverstrikeCursor : kInsertCursor);
}
