// Editing the command line.
#include "exec/command_line_edit.h"

#include <algorithm>
#include <cwctype>

namespace {
// Letters, digits and '_' make up words for the Ctrl movements and Ctrl+Backspace.
bool IsWordChar(wchar_t c) {
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_';
}
} // namespace

// Puts the cursor at the end and ends history browsing.
void CCommandLineEdit::SetText(std::wstring text) {
    m_text = std::move(text);
    m_cursor = static_cast<int>(m_text.size());
    m_historyIndex = -1;
}

// Typing also ends history browsing, so the next Ctrl+E saves the edited text.
void CCommandLineEdit::Insert(std::wstring_view text) {
    m_text.insert(static_cast<size_t>(m_cursor), text);
    m_cursor += static_cast<int>(text.size());
    m_historyIndex = -1;
}

// Skips separators, then the word before them. For example, in "cd foo" with the cursor at 6, it
// lands at 3.
int CCommandLineEdit::WordLeft() const {
    int p = m_cursor;
    while (p > 0 && !IsWordChar(m_text[static_cast<size_t>(p - 1)]))
        --p;
    while (p > 0 && IsWordChar(m_text[static_cast<size_t>(p - 1)]))
        --p;
    return p;
}

// Skips the rest of the current word, then the separators, landing at the start of the next word
// or at the end.
int CCommandLineEdit::WordRight() const {
    const int n = static_cast<int>(m_text.size());
    int p = m_cursor;
    while (p < n && IsWordChar(m_text[static_cast<size_t>(p)]))
        ++p;
    while (p < n && !IsWordChar(m_text[static_cast<size_t>(p)]))
        ++p;
    return p;
}

bool CCommandLineEdit::HandleKey(TKeyCode code) {
    // On an empty line every key, Esc included, is left to the panels.
    if (m_text.empty()) return false;
    const int n = static_cast<int>(m_text.size());
    switch (code) {
    case Key::Left:
        m_cursor = std::max(0, m_cursor - 1);
        return true;
    case Key::Right:
        m_cursor = std::min(n, m_cursor + 1);
        return true;
    case Key::Home:
        m_cursor = 0;
        return true;
    case Key::End:
        m_cursor = n;
        return true;
    case Key::CtrlLeft:
        m_cursor = WordLeft();
        return true;
    case Key::CtrlRight:
        m_cursor = WordRight();
        return true;
    case Key::Backspace:
        // Backspace at column 0 does nothing but is still consumed.
        if (m_cursor > 0) m_text.erase(static_cast<size_t>(--m_cursor), 1);
        return true;
    case Key::CtrlBackspace: {
        const int from = WordLeft();
        m_text.erase(static_cast<size_t>(from), static_cast<size_t>(m_cursor - from));
        m_cursor = from;
        return true;
    }
    case Key::Del:
        if (m_cursor < n) m_text.erase(static_cast<size_t>(m_cursor), 1);
        return true;
    case Key::Esc:
        Clear();
        return true;
    default:
        return false;
    }
}

// Browsing must start with a step back: the typed text is saved and the index starts at count.
// With 3 entries, the first Ctrl+E shows index 2, the newest.
bool CCommandLineEdit::StepHistory(const std::vector<std::wstring>& history, int step) {
    const int count = static_cast<int>(history.size());
    if (count == 0) return false;
    int index = m_historyIndex;
    if (index < 0) {
        if (step > 0) return false;
        m_typed = m_text;
        index = count;
    }
    index += step;
    // Stepping back past the oldest entry fails and changes nothing.
    if (index < 0) return false;
    std::wstring typed = m_typed;
    // Stepping forward past the newest entry restores the typed text, and SetText ends browsing.
    if (index >= count) {
        SetText(typed);
        return true;
    }
    SetText(history[static_cast<size_t>(index)]);
    m_historyIndex = index;
    m_typed = typed;
    return true;
}

// The scroll offset is kept between calls. It moves left only to reveal the cursor, and right just
// far enough to keep the cursor in the last cell. For example, width 10, cursor 25 and scroll 0
// give first 16 and cell 9.
void CCommandLineEdit::View(int width, int& first, int& cursorCell) const {
    width = std::max(1, width);
    int scroll = std::min(m_scroll, m_cursor);
    if (m_cursor - scroll >= width) scroll = m_cursor - width + 1;
    const_cast<CCommandLineEdit*>(this)->m_scroll = scroll;
    first = scroll;
    cursorCell = m_cursor - scroll;
}
