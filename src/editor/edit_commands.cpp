/*
 * CEditCommands turns each command into one ReplaceRegion call: region, new text, cursor after it
 * and, for typing, Backspace and Del, an undo group. Positions come from the buffer's cursor and
 * line texts; nothing is drawn.
 */
#include "editor/edit_commands.h"

#include "dialogs/string_field.h"
#include "editor/columns.h"

#include <algorithm>

// A CR LF pair gives one '\n', as does each lone CR: "a\r\r\nb" becomes "a\n\nb".
std::u32string NormaliseLineBreaks(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') {
            out.push_back(U'\n');
            if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        } else if (c != 0) {
            out.push_back(c);
        }
    }
    return out;
}

bool CEditCommands::Type(char32_t c) {
    const TTextPos pos = m_buffer.Cursor();
    const int length = m_buffer.LineLength(pos.line);
    const TTextPos next{pos.line, pos.index + 1};
    // Overstrike replaces only a character that exists; at the line end it inserts, and the length
    // limit is checked only for inserting.
    if (m_settings.overstrike && pos.index < length)
        return m_buffer.ReplaceRegion(pos, next, std::u32string(1, c), next, UndoGroup::Typing);
    if (length >= kMaxLineLength) return false;
    return m_buffer.ReplaceRegion(pos, pos, std::u32string(1, c), next, UndoGroup::Typing);
}

// On line itself text counts only when its first non-blank lies before the split: splitting "
// foo" at index 2 looks at the lines above. Blanks are copied as they are, tabs included.
std::u32string CEditCommands::IndentFor(int line, int before) const {
    for (int n = line; n >= 0; --n) {
        const std::u32string_view text = m_buffer.LineText(n);
        const int first = LeadingBlanks(text);
        if (first < static_cast<int>(text.size()) && (n != line || first < before))
            return std::u32string(text.substr(0, static_cast<size_t>(first)));
    }
    return {};
}

bool CEditCommands::Enter() {
    const TTextPos pos = m_buffer.Cursor();
    const std::u32string_view text = m_buffer.LineText(pos.line);
    int drop = 0;
    // The blanks right after the cursor are swallowed: "ab   cd" split at 2 moves "cd" without
    // them.
    while (pos.index + drop < static_cast<int>(text.size()) &&
           IsBlank(text[static_cast<size_t>(pos.index + drop)]))
        ++drop;
    const std::u32string indent = m_settings.autoIndent ? IndentFor(pos.line, pos.index) : U"";
    return m_buffer.ReplaceRegion(pos, TTextPos{pos.line, pos.index + drop}, U"\n" + indent,
                                  TTextPos{pos.line + 1, static_cast<int>(indent.size())});
}

bool CEditCommands::OpenLineBelow() {
    const int line = m_buffer.Cursor().line;
    // At the line end Enter moves no text and drops no blanks.
    m_buffer.SetCursor(TTextPos{line, m_buffer.LineLength(line)});
    return Enter();
}

bool CEditCommands::Backspace() {
    const TTextPos pos = m_buffer.Cursor();
    // Inside a line one character goes in the Backspace undo group; at a line start the break
    // above goes as a record of its own.
    if (pos.index > 0) {
        const TTextPos before{pos.line, pos.index - 1};
        return m_buffer.ReplaceRegion(before, pos, U"", before, UndoGroup::Backspace);
    }
    if (pos.line == 0) return false;
    const TTextPos end{pos.line - 1, m_buffer.LineLength(pos.line - 1)};
    return m_buffer.ReplaceRegion(end, pos, U"", end);
}

bool CEditCommands::Delete() {
    const TTextPos pos = m_buffer.Cursor();
    if (pos.index < m_buffer.LineLength(pos.line))
        return m_buffer.ReplaceRegion(pos, TTextPos{pos.line, pos.index + 1}, U"", pos,
                                      UndoGroup::Delete);
    if (pos.line + 1 >= m_buffer.LineCount()) return false;
    return m_buffer.ReplaceRegion(pos, TTextPos{pos.line + 1, 0}, U"", pos);
}

bool CEditCommands::DeleteWordLeft() {
    const TTextPos pos = m_buffer.Cursor();
    const TTextPos from = WordLeft(pos);
    if (from == pos) return false;
    return m_buffer.ReplaceRegion(from, pos, U"", from);
}

bool CEditCommands::DeleteWordRight() {
    const TTextPos pos = m_buffer.Cursor();
    const TTextPos to = WordRight(pos);
    if (to == pos) return false;
    return m_buffer.ReplaceRegion(pos, to, U"", pos);
}

bool CEditCommands::DeleteLine() {
    const int line = m_buffer.Cursor().line;
    const TTextPos start{line, 0};
    // A line with a following line goes with its break; the last line can only be emptied, and an
    // already empty one gives false.
    if (line + 1 < m_buffer.LineCount())
        return m_buffer.ReplaceRegion(start, TTextPos{line + 1, 0}, U"", start);
    if (m_buffer.LineLength(line) == 0) return false;
    return m_buffer.ReplaceRegion(start, TTextPos{line, m_buffer.LineLength(line)}, U"", start);
}

bool CEditCommands::DeleteToLineEnd() {
    const TTextPos pos = m_buffer.Cursor();
    const int length = m_buffer.LineLength(pos.line);
    if (pos.index >= length) return false;
    return m_buffer.ReplaceRegion(pos, TTextPos{pos.line, length}, U"", pos);
}

// Skips non-word then word characters: in "foo  bar" index 8 goes to 5, index 5 to 0. At a line
// start it goes to the end of the line above.
TTextPos CEditCommands::WordLeft(TTextPos pos) const {
    if (pos.index == 0)
        return pos.line > 0 ? TTextPos{pos.line - 1, m_buffer.LineLength(pos.line - 1)} : pos;
    const std::u32string_view text = m_buffer.LineText(pos.line);
    int i = pos.index;
    while (i > 0 && !IsWordChar(text[static_cast<size_t>(i - 1)]))
        --i;
    while (i > 0 && IsWordChar(text[static_cast<size_t>(i - 1)]))
        --i;
    return {pos.line, i};
}

// Skips the rest of a word, then the characters up to the next word: in "foo  bar" index 0 goes to
// 5.
TTextPos CEditCommands::WordRight(TTextPos pos) const {
    const std::u32string_view text = m_buffer.LineText(pos.line);
    const int length = static_cast<int>(text.size());
    if (pos.index >= length)
        return pos.line + 1 < m_buffer.LineCount() ? TTextPos{pos.line + 1, 0} : pos;
    int i = pos.index;
    while (i < length && IsWordChar(text[static_cast<size_t>(i)]))
        ++i;
    while (i < length && !IsWordChar(text[static_cast<size_t>(i)]))
        ++i;
    return {pos.line, i};
}

// The cursor position is worked out from the earlier of the two ends, whichever order the region
// has.
bool CEditCommands::ReplaceText(const TRegion& region, std::u32string_view text) {
    return m_buffer.ReplaceRegion(
        region.start, region.end, text,
        OXEditorBuffer::EndAfterInsert(std::min(region.start, region.end), text));
}
