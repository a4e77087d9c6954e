// The editing keys of a string field.
#include "dialogs/string_field.h"

#include "console/key_codes.h"

namespace {
// Control-key codes for copy, literal-next, paste, copy-word and cut, matched in the switch before
// the printable-character test.
constexpr TKeyCode kCtrlC = 0x03, kCtrlQ = 0x11, kCtrlV = 0x16, kCtrlW = 0x17, kCtrlX = 0x18;
} // namespace

bool StringField::HandleKey(TKeyCode key) {
    // After Ctrl+Q the next key is inserted as it is, bypassing Accepts and the printable test. A
    // key above 0xFFFF is swallowed without insertion.
    if (m_literalNext) {
        m_literalNext = false;
        if (key > 0xFFFF) return true;
        const char32_t c = static_cast<char32_t>(key);
        DeleteSelection();
        // The length limit still holds: at the limit the selection is deleted but nothing is
        // inserted.
        if (m_maxLength <= 0 || static_cast<int>(m_text.size()) < m_maxLength) {
            m_text.insert(static_cast<size_t>(m_cursor), 1, c);
            m_cursor = m_anchor = m_cursor + 1;
        }
        return true;
    }
    const int end = static_cast<int>(m_text.size());
    switch (key) {
    case Key::Home:
        MoveTo(0, false);
        return true;
    case Key::End:
        MoveTo(end, false);
        return true;
    case Key::Left:
        MoveTo(m_cursor - 1, false);
        return true;
    case Key::Right:
        MoveTo(m_cursor + 1, false);
        return true;
    case Key::CtrlLeft:
        MoveTo(WordLeft(m_cursor), false);
        return true;
    case Key::CtrlRight:
        MoveTo(WordRight(m_cursor), false);
        return true;
    case Key::ShiftHome:
        MoveTo(0, true);
        return true;
    case Key::ShiftEnd:
        MoveTo(end, true);
        return true;
    case Key::ShiftLeft:
        MoveTo(m_cursor - 1, true);
        return true;
    case Key::ShiftRight:
        MoveTo(m_cursor + 1, true);
        return true;
    case Key::CtrlShiftLeft:
        MoveTo(WordLeft(m_cursor), true);
        return true;
    case Key::CtrlShiftRight:
        MoveTo(WordRight(m_cursor), true);
        return true;
    case Key::Backspace:
        // With no selection, deletes the character before the cursor; at position 0 nothing
        // happens.
        if (!DeleteSelection() && m_cursor > 0) DeleteRange(m_cursor - 1, m_cursor);
        return true;
    case Key::Del:
        // DeleteRange clamps, so Del at the end of the text removes nothing.
        if (!DeleteSelection()) DeleteRange(m_cursor, m_cursor + 1);
        return true;
    case Key::CtrlBackspace:
        // Deletes back to the position Ctrl+Left would move to.
        if (!DeleteSelection()) DeleteRange(WordLeft(m_cursor), m_cursor);
        return true;
    case kCtrlC:
    case Key::CtrlIns:
        Copy();
        return true;
    case kCtrlX:
    case Key::ShiftDel:
        // Cut copies before deleting; with no selection, both steps do nothing.
        Copy();
        DeleteSelection();
        return true;
    case kCtrlV:
    case Key::ShiftIns:
        Paste();
        return true;
    case kCtrlW:
        CopyWordAtCursor();
        return true;
    case kCtrlQ:
        m_literalNext = true;
        return true;
    case Key::AltDown:
        // Without a history, Alt+Down is reported as unused and left to the dialog.
        if (!m_history) return false;
        OpenHistory();
        return true;
    case Key::GreyPlus:
        // Grey keypad keys arrive as their own codes and are mapped to characters. Insert still
        // applies Accepts, so a digits-only field drops them.
        Insert(U"+");
        return true;
    case Key::GreyMinus:
        Insert(U"-");
        return true;
    case Key::GreyStar:
        Insert(U"*");
        return true;
    default:
        break;
    }
    // Any other key in the printable 16-bit range is typed; everything else is reported as unused.
    if (key >= 0x20 && key <= 0xFFFF && key != 0x7F) {
        const char32_t c = static_cast<char32_t>(key);
        if (!Accepts(c)) return false; // left to accelerators (digits-only fields)
        Insert(std::u32string_view(&c, 1));
        return true;
    }
    return false;
}
