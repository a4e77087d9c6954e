/*
 * Implements the one-line text field. Editing works on m_text, with m_cursor, m_anchor and
 * m_scroll as indexes into it. Insertion goes through Insert, which drops characters that Accepts
 * rejects and trims the rest to the length limit. Deletion goes through DeleteRange, which
 * collapses the selection to the start of the removed range. Draw recomputes the scroll before
 * painting, and IntegerField reuses everything with a digit filter and parses the text in Store.
 */
#include "dialogs/string_field.h"

#include "console/colours.h"
#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/field_history.h"
#include "dialogs/wide_text.h"

#include <algorithm>
#include <cwctype>

bool IsWordChar(char32_t c) {
    // The underscore counts as a word character alongside whatever iswalnum accepts in the current
    // locale.
    return c == U'_' || std::iswalnum(static_cast<wint_t>(c));
}

StringField::StringField(Dialog& dialog, int x, int y, Group group, Westring* value, int width,
                         int maxLength, IFieldHistory* history)
    : DialogElement(dialog, x, y, group), m_value(value), m_width(std::max(1, width)),
      m_maxLength(maxLength), m_history(history) {
    if (value) SetText(ToU32(*value));
}

void StringField::SetText(std::u32string text) {
    // A 300-character value under the default limit of 255 keeps its first 255 characters.
    if (m_maxLength > 0 && static_cast<int>(text.size()) > m_maxLength)
        text.resize(static_cast<size_t>(m_maxLength));
    m_text = std::move(text);
    // Cursor and anchor both go to the end: no selection, with the caret after the last character.
    m_cursor = m_anchor = static_cast<int>(m_text.size());
    m_scroll = 0;
}

std::u32string StringField::SelectedText() const {
    const int from = std::min(m_anchor, m_cursor);
    const int to = std::max(m_anchor, m_cursor);
    return m_text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

void StringField::Store() {
    if (m_value) *m_value = ToWestring(m_text);
}

void StringField::Draw() {
    // With width 10 and the cursor at 25, the scroll becomes 16 so the cursor is in the last
    // column; moving the cursor back to 12 then scrolls to 12.
    if (m_cursor < m_scroll) m_scroll = m_cursor;
    if (m_cursor >= m_scroll + m_width) m_scroll = m_cursor - m_width + 1;
    const uint8_t attr = ColourOf(ColourClass::InputFields);
    std::u32string shown = m_text.substr(std::min(m_text.size(), static_cast<size_t>(m_scroll)),
                                         static_cast<size_t>(m_width));
    // Pads with spaces so that characters left past the end of the text are overwritten.
    shown.resize(static_cast<size_t>(m_width), U' ');
    Owner().WriteWide(X(), Y(), shown, attr);
    if (HasSelection() && HasFocus()) {
        // The selection is clipped to the visible window and made relative to it. A selection of
        // 5..30 with scroll 16 and width 10 highlights columns 0..10.
        const int from = std::max(std::min(m_anchor, m_cursor), m_scroll) - m_scroll;
        const int to = std::min(std::max(m_anchor, m_cursor), m_scroll + m_width) - m_scroll;
        if (to > from)
            Owner().Console().SetAttributes(Owner().OriginX() + X() + from, Owner().OriginY() + Y(),
                                            to - from, InverseAttr(attr));
    }
    if (HasFocus()) {
        CConsole& console = Owner().Console();
        console.SetCursorPos(Owner().OriginX() + X() + m_cursor - m_scroll,
                             Owner().OriginY() + Y());
        console.SetCursorSize(15);
    }
}

void StringField::MoveTo(int pos, bool extend) {
    // Clamping lets callers pass cursor-1 or cursor+1 without checks; the cursor may stand at
    // size(), after the last character.
    m_cursor = std::clamp(pos, 0, static_cast<int>(m_text.size()));
    // With extend, the anchor stays put, so the selection grows or shrinks from it.
    if (!extend) m_anchor = m_cursor;
}

void StringField::DeleteRange(int from, int to) {
    from = std::clamp(from, 0, static_cast<int>(m_text.size()));
    // to is clamped to at least from, so a reversed or out-of-range pair erases nothing.
    to = std::clamp(to, from, static_cast<int>(m_text.size()));
    m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    // Both ends land where the text was removed, which ends any selection.
    m_cursor = m_anchor = from;
}

bool StringField::DeleteSelection() {
    if (!HasSelection()) return false;
    DeleteRange(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
    return true;
}

void StringField::Insert(std::u32string_view text) {
    // Typing over a selection replaces it.
    DeleteSelection();
    std::u32string accepted;
    for (char32_t c : text)
        if (Accepts(c)) accepted.push_back(c);
    if (m_maxLength > 0) {
        // room never goes below zero, so a text at the limit takes nothing. With limit 11 and 9
        // characters present, pasting 5 digits keeps only 2.
        const size_t room =
            static_cast<size_t>(std::max(0, m_maxLength - static_cast<int>(m_text.size())));
        if (accepted.size() > room) accepted.resize(room);
    }
    m_text.insert(static_cast<size_t>(m_cursor), accepted);
    m_cursor = m_anchor = m_cursor + static_cast<int>(accepted.size());
}

int StringField::WordLeft(int pos) const {
    // Skips the non-word characters to the left, then the word itself. In "foo  bar", position 8
    // gives 5 and position 5 gives 0.
    while (pos > 0 && !IsWordChar(m_text[static_cast<size_t>(pos - 1)]))
        --pos;
    while (pos > 0 && IsWordChar(m_text[static_cast<size_t>(pos - 1)]))
        --pos;
    return pos;
}

int StringField::WordRight(int pos) const {
    const int n = static_cast<int>(m_text.size());
    // Skips the rest of the current word, then the gap, stopping at the next word's start or at
    // the end. In "foo  bar", position 0 gives 5.
    while (pos < n && IsWordChar(m_text[static_cast<size_t>(pos)]))
        ++pos;
    while (pos < n && !IsWordChar(m_text[static_cast<size_t>(pos)]))
        ++pos;
    return pos;
}

void StringField::Copy() {
    if (HasSelection()) Owner().Console().CopyToClipboard(SelectedText());
}

// A one-line field keeps only the first line of what is pasted.
void StringField::Paste() {
    std::u32string text = Owner().Console().PasteFromClipboard();
    const size_t eol = text.find_first_of(U"\r\n");
    if (eol != std::u32string::npos) text.resize(eol);
    // Tabs become spaces because Accepts rejects control characters; Insert then filters the rest
    // of the text.
    for (char32_t& c : text)
        if (c == U'\t') c = U' ';
    Insert(text);
}

void StringField::CopyWordAtCursor() {
    // Expands both ways over word characters, so a cursor inside or just after a word copies the
    // whole word. Between two non-word characters nothing is copied.
    int from = m_cursor;
    int to = m_cursor;
    const int n = static_cast<int>(m_text.size());
    while (from > 0 && IsWordChar(m_text[static_cast<size_t>(from - 1)]))
        --from;
    while (to < n && IsWordChar(m_text[static_cast<size_t>(to)]))
        ++to;
    if (to > from)
        Owner().Console().CopyToClipboard(std::u32string_view(m_text).substr(
            static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void StringField::OpenHistory() {
    // With no entries the key does nothing.
    if (!m_history || m_history->Count() == 0) return;
    const int chosen = ChooseFromHistory(*m_history, Owner().OriginX() + X(),
                                         Owner().OriginY() + Y() + 1, m_width + 2);
    // A negative choice leaves the text unchanged. A chosen entry replaces the text, with the
    // cursor at its end.
    if (chosen >= 0) SetText(ToU32(m_history->Entry(chosen)));
}

bool StringField::HandleMouse(const TDialogEvent& ev) {
    // Clicks outside the field's row and width are left to other elements.
    if (ev.y != Y() || ev.x < X() || ev.x >= X() + m_width) return false;
    if (ev.kind == DialogEventKind::LeftPress || ev.kind == DialogEventKind::LeftDoubleClick) {
        Owner().SetFocusTo(Id());
        // The clicked column plus the scroll gives the text index; MoveTo clamps it, so a click
        // past the text puts the cursor at its end.
        MoveTo(m_scroll + ev.x - X(), false);
        Draw();
    } else if (ev.kind == DialogEventKind::LeftDrag && HasFocus()) {
        MoveTo(m_scroll + ev.x - X(), true);
        Draw();
    }
    // Any left-button event over the field is reported as used, including drags while the field is
    // unfocused.
    return true;
}

bool StringField::HandleEvent(const TDialogEvent& ev) {
    if (ev.IsLeftMouse()) return HandleMouse(ev);
    if (ev.kind != DialogEventKind::Key) return false;
    // Only keys that the field used lead to a redraw.
    const bool used = HandleKey(ev.key);
    if (used) Draw();
    return used;
}

IntegerField::IntegerField(Dialog& dialog, int x, int y, Group group, int* value, int width)
    : StringField(dialog, x, y, group, nullptr, width, 11), m_intValue(value) {
    if (value) SetText(Utf8ToU32(std::to_string(*value)));
}

void IntegerField::Store() {
    if (!m_intValue) return;
    long long n = 0;
    // Only a '-' in the first position makes the result negative; other non-digits are skipped.
    const bool negative = !Text().empty() && Text()[0] == U'-';
    for (char32_t c : Text()) {
        if (c < U'0' || c > U'9') continue;
        n = n * 10 + (c - U'0');
        // "3000000000" passes the limit on its last digit and is cut to 2147483647; with a leading
        // '-' it becomes -2147483647.
        if (n > 0x7FFFFFFF) {
            n = 0x7FFFFFFF; // too many digits: the largest value
            break;
        }
    }
    *m_intValue = static_cast<int>(negative ? -n : n);
}
