// The editing keys of the editor: typing (a literal character after
// Ctrl+Q), Enter, deleting, blocks through the desktop clipboard, undo and
// redo, bookmarks.
#include "editor/columns.h"
#include "editor/editor.h"

#include <algorithm>

namespace {

// Shifted digits of the main keyboard row, for Ctrl+Shift+digit.
constexpr std::u32string_view kShiftedDigits = U")!@#$%^&*(";

// Control codes below 0x20 and DEL are not typed, and neither is anything at or above
// Key::Extended.
bool Printable(TKeyCode key) {
    return key >= 0x20 && key != 0x7F && key < Key::Extended;
}

} // namespace

// Runs after every change: the wanted column for vertical moves is taken from the cursor's real
// column, and the cursor is scrolled into view.
void OXEditor::Edited() {
    OXEditorBuffer& b = Buffer();
    b.View().wantedColumn = ColumnOf(b.CurrentLine(), b.Cursor().index, TabWidth());
    m_lastWasHit = false;
    EnsureCursorVisible();
}

// A stream block is replaced by the character; a column block is only unmarked, and the character
// is then typed at the cursor.
void OXEditor::TypeCharacter(char32_t c) {
    OXEditorBuffer& b = Buffer();
    if (m_edits.HasBlock()) {
        if (!b.Block().column) {
            // Typing over a marked stream block replaces it: one record.
            (void)m_edits.Paste(std::u32string(1, c), false);
            Edited();
            return;
        }
        Unmark();
    }
    b.Block().marked = false;
    // The console beeps when Type refuses the character.
    if (!m_edits.Type(c)) m_console.Beep();
    Edited();
}

void OXEditor::Copy() {
    if (!m_edits.HasBlock()) return;
    // A private copy and the column flag are kept so that Paste can tell its own column block
    // apart from other clipboard text.
    m_clipText = m_edits.BlockText();
    m_clipColumn = Buffer().Block().column;
    m_console.CopyToClipboard(m_clipText);
}

void OXEditor::Cut() {
    if (!m_edits.HasBlock()) return;
    // The block is copied before it is deleted, so the clipboard holds what was cut.
    Copy();
    (void)m_edits.DeleteBlock();
    Unmark();
    Edited();
}

void OXEditor::Paste() {
    // Line breaks are normalised on both sides before comparing, so a round trip through the
    // desktop clipboard still matches.
    const std::u32string text = NormaliseLineBreaks(m_console.PasteFromClipboard());
    if (text.empty()) return;
    // A column block comes back as columns while the clipboard still holds
    // what this editor put there.
    const bool column = m_clipColumn && text == NormaliseLineBreaks(m_clipText);
    // Text with no line break, pasted with no block, that would make the current line longer than
    // kMaxLineLength beeps instead: a line of 10 characters and a paste of 5 give 15 to check
    // against the limit.
    if (!column && !m_edits.HasBlock() &&
        Buffer().LineLength(Buffer().Cursor().line) + static_cast<int>(text.size()) >
            kMaxLineLength &&
        text.find(U'\n') == std::u32string::npos) {
        m_console.Beep();
        return;
    }
    (void)m_edits.Paste(text, column);
    Unmark();
    Edited();
}

// With set true the cursor position is stored in the slot; otherwise the cursor moves to the
// slot's position, and only when the slot is set. Callers pass slots 0 to 9.
void OXEditor::Bookmark(int slot, bool set) {
    OXEditorBuffer& b = Buffer();
    if (set) {
        b.SetBookmark(slot, TBookmark{b.Cursor().line, b.Cursor().index});
        return;
    }
    const TBookmark& mark = b.Bookmarks()[static_cast<size_t>(slot)];
    if (!mark.IsSet()) return;
    MoveTo(TTextPos{mark.line, mark.column}, Marking::None);
}

// Keypad digits with Ctrl+Shift set a bookmark and with Ctrl go to it. On the main row, Ctrl with
// a digit goes and Ctrl+Shift sets; a shifted digit character such as '#' is found in
// kShiftedDigits at index 3, so it sets slot 3.
bool OXEditor::HandleBookmarkKey(TKeyCode key, const TMouseRecord& mouse) {
    if (key >= Key::CtrlShiftKeypadDigit && key <= Key::CtrlShiftKeypadDigit + 9) {
        Bookmark(static_cast<int>(key - Key::CtrlShiftKeypadDigit), true);
        return true;
    }
    if (key >= Key::CtrlKeypadDigit && key <= Key::CtrlKeypadDigit + 9) {
        Bookmark(static_cast<int>(key - Key::CtrlKeypadDigit), false);
        return true;
    }
    // Ctrl with the digits of the main row gives the digit (or, with Shift,
    // its shifted character) with the Ctrl modifier.
    if ((mouse.modifiers & Mod::Ctrl) && !(mouse.modifiers & Mod::Alt) && key < 0x80) {
        // The Shift modifier, not the character received, decides between setting and going.
        const bool shift = (mouse.modifiers & Mod::Shift) != 0;
        int digit = -1;
        if (key >= U'0' && key <= U'9')
            digit = static_cast<int>(key - U'0');
        else if (const size_t k = kShiftedDigits.find(static_cast<char32_t>(key));
                 k != std::u32string_view::npos)
            digit = static_cast<int>(k);
        if (digit >= 0) {
            Bookmark(digit, shift);
            return true;
        }
    }
    return false;
}

bool OXEditor::HandleEditKey(TKeyCode key, const TMouseRecord& mouse) {
    OXEditorBuffer& b = Buffer();
    switch (key) {
    case Key::Enter:
        // Enter over a stream block replaces the block; a column block is only unmarked.
        if (m_edits.HasBlock() && !b.Block().column) (void)m_edits.DeleteBlock();
        Unmark();
        (void)m_edits.Enter();
        Edited();
        return true;
    case Key::AltEnter:
        Unmark();
        (void)m_edits.OpenLineBelow();
        Edited();
        return true;
    case Key::Tab:
        // With a block that spans more than one line Tab shifts those lines; otherwise a tab
        // character is typed, which replaces a one-line stream block.
        if (m_edits.HasBlock() &&
            m_edits.OrderedBlock().start.line != m_edits.OrderedBlock().end.line) {
            (void)m_edits.ShiftLines(1);
            Edited();
            m_lastWasHit = false;
            return true;
        }
        TypeCharacter(U'\t');
        return true;
    case Key::ShiftTab:
        (void)m_edits.ShiftLines(-1);
        Edited();
        return true;
    case Key::Backspace:
    case Key::Del:
        // Backspace and Del delete a block of either kind as a whole; with no block they delete
        // one character.
        if (m_edits.HasBlock()) {
            (void)m_edits.DeleteBlock();
        } else {
            Unmark();
            (void)(key == Key::Del ? m_edits.Delete() : m_edits.Backspace());
        }
        Edited();
        return true;
    case Key::CtrlBackspace:
        Unmark();
        (void)m_edits.DeleteWordLeft();
        Edited();
        return true;
    case Key::CtrlDel:
    case 0x14: // Ctrl+T
        Unmark();
        (void)m_edits.DeleteWordRight();
        Edited();
        return true;
    case 0x19: // Ctrl+Y
        Unmark();
        (void)m_edits.DeleteLine();
        Edited();
        return true;
    case 0x0B: // Ctrl+K
        Unmark();
        (void)m_edits.DeleteToLineEnd();
        Edited();
        return true;
    case Key::GreyPlus:
    case Key::GreyMinus:
    case Key::GreyStar:
        // The low byte of the key code is the character to type.
        TypeCharacter(static_cast<char32_t>(key & 0xFF));
        return true;
    default:
        break;
    }
    if (Printable(key)) {
        TypeCharacter(static_cast<char32_t>(key));
        return true;
    }
    // Characters beyond the first plane come from the input method with the
    // character itself in the event.
    if (key >= Key::Extended && key <= 0x10FFFF && mouse.character == key) {
        TypeCharacter(static_cast<char32_t>(key));
        return true;
    }
    return false;
}
