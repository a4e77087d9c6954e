// The modal run loop: focus correction, reading one event, and handing it to
// the focused element, the focus keys, the accelerators and hot letters, or
// the elements under the mouse.
#include "dialogs/dialog.h"

#include "console/console.h"
#include "dialogs/simple_elements.h"
#include "foundation/case_table.h"

namespace {

// The letter or digit an Alt key combination carries, 0 when none.
char32_t LetterOfAltKey(TKeyCode key, char32_t character) {
    // An Alt key's own character takes priority, folded to lower case so that hot letters match
    // either case. Otherwise the code is compared against every Alt+letter and Alt+digit code.
    if (character) return static_cast<char32_t>(CaseLower(static_cast<wchar_t>(character)));
    for (char c = 'a'; c <= 'z'; ++c)
        if (Key::AltLetter(c) == key) return static_cast<char32_t>(c);
    for (int d = 0; d <= 9; ++d)
        if (Key::AltDigit(d) == key) return static_cast<char32_t>(U'0' + d);
    return 0;
}

bool MouseEvent(const TMouseRecord& m, TDialogEvent& ev) {
    switch (m.action) {
    case kMouseLeftPress:
        ev.kind = DialogEventKind::LeftPress;
        break;
    case kMouseLeftDoubleClick:
        ev.kind = DialogEventKind::LeftDoubleClick;
        break;
    case kMouseLeftRelease:
        ev.kind = DialogEventKind::LeftRelease;
        break;
    case kMouseLeftDrag:
        ev.kind = DialogEventKind::LeftDrag;
        break;
    case kMouseRightPress:
        ev.kind = DialogEventKind::RightPress;
        break;
    case kMouseRightRelease:
        ev.kind = DialogEventKind::RightRelease;
        break;
    case kMouseWheel:
        ev.kind = DialogEventKind::Wheel;
        break;
    default:
        return false; // right drag and anything unknown are skipped
    }
    ev.modifiers = m.modifiers;
    ev.wheel = m.wheel;
    return true;
}

} // namespace

int Dialog::Run(int timeoutMs) {
    CConsole& console = Console();
    // The result and the outside-press flag are reset, so a dialog that is run again starts fresh.
    m_result = 0;
    m_leftPressSeen = false;
    console.SetCursorSize(0);
    // A dialog with no elements gets an Esc exit key, so it can still be closed.
    if (m_elements.empty()) Add<ExitKey>(Key::Esc);
    CorrectFocus();
    DrawAll();
    for (;;) {
        // Corrected before every event, because a handler may have disabled the focused element or
        // moved the selection.
        CorrectFocus();
        if (DialogElement* focused = Focused(); focused && focused->CanTakeFocus()) {
            console.SetCursorSize(0);
            focused->Draw();
        }
        TMouseRecord mouse;
        const TKeyCode code = console.GetKey(&mouse, timeoutMs);
        if (code == 0) {
            // With a time-out, 0 means the time ran out, and Run returns 0 because no handler set
            // a result.
            if (timeoutMs >= 0) return 0;
            // Without a window nothing more can arrive: give up instead of spinning.
            if (!console.Frontend().CanDeliverEvents() && !console.IsKeyPending()) return 0;
            continue;
        }
        if (code == Key::ModifierChange) continue;
        TDialogEvent ev;
        if (code == Key::Mouse) {
            if (!MouseEvent(mouse, ev)) continue;
            // Mouse positions become interior coordinates and are negative left of or above the
            // interior.
            ev.x = mouse.column - OriginX();
            ev.y = mouse.line - OriginY();
        } else {
            ev.kind = DialogEventKind::Key;
            ev.key = code;
            // Key events take their modifiers and Alt character from the same record GetKey
            // filled.
            ev.modifiers = mouse.modifiers;
            ev.character = mouse.character;
        }
        {
            // The lock covers only dispatch and is released before the next GetKey, so other
            // threads are not blocked while the loop waits for input.
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // Right presses and wheel events reach no handler. A right release ends the dialog
            // with the default code, like Enter.
            if (ev.kind == DialogEventKind::Key)
                DispatchKey(ev);
            else if (ev.IsLeftMouse())
                DispatchLeftMouse(ev);
            else if (ev.kind == DialogEventKind::RightRelease)
                m_result = DefaultCode();
        }
        // Handlers end the run by setting a nonzero result. 0 keeps the loop going.
        if (m_result != 0) return m_result;
    }
}

void Dialog::DispatchKey(const TDialogEvent& ev) {
    DialogElement* focused = Focused();
    // The focused element sees the key first. Only keys it does not use fall through to focus
    // moves, Enter, Esc, accelerators and hot letters.
    if (focused && focused->CanTakeFocus() && focused->HandleEvent(ev)) return;
    switch (ev.key) {
    case Key::Left:
    case Key::Up:
        FocusPreviousElement();
        return;
    case Key::Right:
    case Key::Down:
        FocusNextElement();
        return;
    case Key::Tab:
        FocusNextGroup();
        return;
    case Key::ShiftTab:
        FocusPreviousGroup();
        return;
    case Key::Enter:
        m_result = DefaultCode();
        return;
    case Key::Esc:
    case Key::Notify:
        m_result = 27;
        return;
    default:
        break;
    }
    if (ActivateAccelerator(ev.key)) return;
    // Hot letters answer only extended (Alt) keys. Plain characters can still reach an element
    // through its accelerator.
    if (ev.key & Key::Extended) {
        const int id = FindHotLetter(LetterOfAltKey(ev.key, ev.character));
        // FindHotLetter gives the first element with the letter. A result of -1 yields no element,
        // and disabled elements are skipped.
        if (DialogElement* e = Element(id); e && e->Enabled()) e->Activate();
    }
}

bool Dialog::ActivateAccelerator(TKeyCode key) {
    for (const auto& e : m_elements) {
        // Exact matches are tried first over all elements. Then, for codes up to 0xFF only, a
        // case-folded match is tried, so 'y' activates an element whose accelerator is 'Y'.
        if (e->Accelerator() == key && e->Enabled()) {
            e->Activate();
            return true;
        }
    }
    if (key > 0xFF) return false;
    const wchar_t folded = CaseLower(static_cast<wchar_t>(key));
    for (const auto& e : m_elements) {
        const TKeyCode acc = e->Accelerator();
        if (acc && acc <= 0xFF && e->Enabled() && CaseLower(static_cast<wchar_t>(acc)) == folded) {
            e->Activate();
            return true;
        }
    }
    return false;
}

void Dialog::DispatchLeftMouse(const TDialogEvent& ev) {
    for (const auto& e : m_elements)
        if (e->Enabled() && e->HandleEvent(ev)) return;
    if (ev.kind == DialogEventKind::LeftPress) {
        // Only a press outside the window followed by a release outside it cancels with 27. A
        // press inside that is released outside does nothing.
        m_leftPressSeen = !Inside(ev.x, ev.y);
    } else if (ev.kind == DialogEventKind::LeftRelease) {
        if (m_leftPressSeen && !Inside(ev.x, ev.y)) m_result = 27;
        m_leftPressSeen = false;
    }
}
