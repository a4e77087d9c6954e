// The block commands of CEditCommands: the text of a stream or column
// block, deleting it, pasting text (in a stream or into columns) and
// shifting lines in or out.
#include "editor/columns.h"
#include "editor/edit_commands.h"

#include <algorithm>

// Stream block: both ends are clamped into the text and swapped when the end lies first. Column
// block: the lines are clamped and ordered, and the index fields, which hold display columns, are
// ordered apart from the lines and only kept from going below zero; start {2,10} and end {5,3}
// give {2,3} to {5,10}.
TRegion CEditCommands::OrderedBlock() const {
    const TBlock& b = m_buffer.Block();
    if (!b.column) {
        TRegion r{m_buffer.Clamp(b.start), m_buffer.Clamp(b.end)};
        if (r.end < r.start) std::swap(r.start, r.end);
        return r;
    }
    const int last = m_buffer.LineCount() - 1;
    TRegion r;
    r.start.line = std::clamp(std::min(b.start.line, b.end.line), 0, last);
    r.end.line = std::clamp(std::max(b.start.line, b.end.line), 0, last);
    r.start.index = std::max(0, std::min(b.start.index, b.end.index));
    r.end.index = std::max(0, std::max(b.start.index, b.end.index));
    return r;
}

// A column block with equal columns counts as empty however many lines it spans; a stream block is
// empty when its ends are equal.
bool CEditCommands::HasBlock() const {
    const TBlock& b = m_buffer.Block();
    if (!b.marked) return false;
    const TRegion r = OrderedBlock();
    return b.column ? r.start.index != r.end.index : r.start != r.end;
}

// Turns the block's columns into character indexes of this line, so a tab that starts before the
// first column stays outside: tab width 8, a line of a tab and "ab", columns 4 to 9 give from 1
// and to 2, only "a". False when nothing of the line lies within.
bool CEditCommands::ColumnBlockRange(int line, int& from, int& to) const {
    const TRegion r = OrderedBlock();
    const std::u32string_view text = m_buffer.LineText(line);
    from = IndexFromColumn(text, r.start.index, Tab());
    to = IndexFromColumn(text, r.end.index, Tab());
    return from < to;
}

std::u32string CEditCommands::BlockText() const {
    if (!HasBlock()) return {};
    const TRegion r = OrderedBlock();
    if (!m_buffer.Block().column) return m_buffer.GetText(r.start, r.end);
    std::u32string out;
    // A line that ends before the columns still adds an empty piece and its '\n', so the piece
    // count equals the line count.
    for (int n = r.start.line; n <= r.end.line; ++n) {
        int from = 0, to = 0;
        ColumnBlockRange(n, from, to);
        out.append(
            m_buffer.LineText(n).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
        if (n < r.end.line) out.push_back(U'\n');
    }
    return out;
}

bool CEditCommands::DeleteBlock() {
    if (!HasBlock()) return false;
    const TRegion r = OrderedBlock();
    TBlock& block = m_buffer.Block();
    if (!block.column) {
        block.marked = false;
        return m_buffer.ReplaceRegion(r.start, r.end, U"", r.start);
    }
    // Every line of the block loses its columns; one record for all.
    std::u32string text;
    // The cursor lands where the block began on its first line, as a character index of that line.
    int cursorIndex = 0;
    for (int n = r.start.line; n <= r.end.line; ++n) {
        std::u32string line(m_buffer.LineText(n));
        int from = 0, to = 0;
        ColumnBlockRange(n, from, to);
        line.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
        if (n == r.start.line) cursorIndex = from;
        text += line;
        if (n < r.end.line) text.push_back(U'\n');
    }
    // GetText is called only for the ends vector it fills for the old span; its text is discarded,
    // and the vector goes along with the replacement.
    std::vector<uint8_t> ends;
    const TTextPos end{r.end.line, m_buffer.LineLength(r.end.line)};
    (void)m_buffer.GetText(TTextPos{r.start.line, 0}, end, &ends);
    block.marked = false;
    // Replacing from the first line's start to the last line's end puts all rebuilt lines in with
    // one call.
    return m_buffer.ReplaceRegion(TTextPos{r.start.line, 0}, end, text,
                                  TTextPos{r.start.line, cursorIndex}, UndoGroup::None, &ends);
}

bool CEditCommands::Paste(std::u32string_view text, bool column) {
    TBlock& block = m_buffer.Block();
    // A marked stream block is replaced by the text; a column block is only unmarked. Empty text
    // with nothing to replace returns false.
    if (!column) {
        TRegion where{m_buffer.Cursor(), m_buffer.Cursor()};
        if (HasBlock() && !block.column) where = OrderedBlock();
        block.marked = false;
        if (text.empty() && where.start == where.end) return false;
        return m_buffer.ReplaceRegion(where.start, where.end, text,
                                      OXEditorBuffer::EndAfterInsert(where.start, text));
    }
    // Column text is cut at each '\n'; a trailing '\n' adds no empty piece, so "ab\ncd\n" gives
    // two pieces for two lines.
    std::vector<std::u32string_view> pieces;
    for (size_t start = 0;;) {
        const size_t nl = text.find(U'\n', start);
        pieces.push_back(text.substr(start, nl == std::u32string_view::npos ? nl : nl - start));
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
    if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
    const TTextPos cursor = m_buffer.Cursor();
    const int column0 = ColumnOf(m_buffer.LineText(cursor.line), cursor.index, Tab());
    const int last = m_buffer.LineCount() - 1;
    // Pieces past the buffer's last line become new lines: the replaced span stops at the last
    // existing line while out holds one line per piece.
    const int lastTouched = std::min(last, cursor.line + static_cast<int>(pieces.size()) - 1);
    std::u32string out;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const int n = cursor.line + static_cast<int>(k);
        std::u32string line = n <= last ? std::u32string(m_buffer.LineText(n)) : std::u32string();
        const int width = ColumnOf(line, static_cast<int>(line.size()), Tab());
        // A line narrower than the cursor's column is padded with spaces first: cursor column 4 on
        // "ab" appends two spaces and the piece goes at index 4. Where a tab spans the column, the
        // piece goes after the tab.
        if (width < column0) line.append(static_cast<size_t>(column0 - width), U' ');
        const int at = IndexFromColumn(line, column0, Tab());
        line.insert(static_cast<size_t>(at), pieces[k]);
        if (k > 0) out.push_back(U'\n');
        out += line;
    }
    std::vector<uint8_t> ends;
    const TTextPos end{lastTouched, m_buffer.LineLength(lastTouched)};
    (void)m_buffer.GetText(TTextPos{cursor.line, 0}, end, &ends);
    block.marked = false;
    return m_buffer.ReplaceRegion(TTextPos{cursor.line, 0}, end, out, cursor, UndoGroup::None,
                                  &ends);
}

bool CEditCommands::ShiftLines(int direction) {
    TBlock& block = m_buffer.Block();
    int first = m_buffer.Cursor().line;
    int last = first;
    const bool marked = HasBlock();
    if (marked) {
        const TRegion r = OrderedBlock();
        first = r.start.line;
        last = r.end.line;
        // A stream block that ends at the start of a line leaves that line out.
        if (!block.column && r.end.index == 0 && last > first) --last;
    }
    // At least one blank, even for a zero or negative setting.
    const int indent = std::max(1, m_settings.indentWidth);
    std::u32string text;
    bool changed = false;
    int cursorShift = 0;
    for (int n = first; n <= last; ++n) {
        std::u32string line(m_buffer.LineText(n));
        int delta = 0;
        if (direction > 0) {
            if (!line.empty()) {
                line.insert(0, static_cast<size_t>(indent), U' ');
                delta = indent;
            }
        } else {
            // Shifting out removes leading blanks until they cover indent columns, so a tab counts
            // by its width: indent 4 and tab width 8 take the whole tab from a tab then "x", while
            // "  x" loses its two spaces and stops at x.
            int removed = 0;
            while (delta < static_cast<int>(line.size()) &&
                   IsBlank(line[static_cast<size_t>(delta)]) && removed < indent) {
                removed = ColumnOf(line, delta + 1, Tab());
                ++delta;
            }
            line.erase(0, static_cast<size_t>(delta));
            delta = -delta;
        }
        changed = changed || delta != 0;
        // The cursor follows its own line's change; a cursor outside the shifted lines keeps its
        // index.
        if (n == m_buffer.Cursor().line) cursorShift = delta;
        if (n > first) text.push_back(U'\n');
        text += line;
    }
    if (!changed) return false;
    std::vector<uint8_t> ends;
    const TTextPos end{last, m_buffer.LineLength(last)};
    (void)m_buffer.GetText(TTextPos{first, 0}, end, &ends);
    const TTextPos cursor = m_buffer.Cursor();
    // Clamped at 0 so shifting out cannot put the cursor before the line start.
    const TTextPos after{cursor.line, std::max(0, cursor.index + cursorShift)};
    if (!m_buffer.ReplaceRegion(TTextPos{first, 0}, end, text, after, UndoGroup::None, &ends))
        return false;
    if (marked && !block.column) {
        // The block becomes the whole lines it touched.
        block.start = TTextPos{first, 0};
        // The end is the start of the next line, or the end of the last line when the block
        // reaches the buffer's end; a column block keeps its columns.
        block.end = last + 1 < m_buffer.LineCount() ? TTextPos{last + 1, 0}
                                                    : TTextPos{last, m_buffer.LineLength(last)};
    }
    return true;
}
