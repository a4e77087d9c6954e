/*
 * Implements drawing and input for the small dialog elements. Each one draws at its own position
 * through its owner dialog's WriteWide. The push button and the exit key end the dialog by passing
 * a code to SetResult.
 */
#include "dialogs/simple_elements.h"

#include "dialogs/dialog.h"
#include "dialogs/wide_text.h"

StaticText::StaticText(Dialog& dialog, int x, int y, std::string_view utf8, int attr)
    : StaticText(dialog, x, y, Utf8ToU32(utf8), attr) {}

StaticText::StaticText(Dialog& dialog, int x, int y, std::u32string text, int attr)
    : DialogElement(dialog, x, y, Group::Join), m_text(std::move(text)), m_attr(attr) {}

void StaticText::Draw() {
    // A negative m_attr selects the dialog's normal colour; any other value is used as the
    // attribute.
    Owner().WriteWide(X(), Y(), m_text,
                      m_attr < 0 ? Owner().NormalColour() : static_cast<uint8_t>(m_attr));
}

void StaticText::SetText(std::u32string text) {
    // Blank what the old text covered beyond the new one.
    if (text.size() < m_text.size()) {
        // The blank covers the old length. When "Copying" (7) is replaced by "Done" (4), all 7
        // cells are cleared and then Draw writes the 4.
        std::u32string blank(m_text.size(), U' ');
        Owner().WriteWide(X(), Y(), blank,
                          m_attr < 0 ? Owner().NormalColour() : static_cast<uint8_t>(m_attr));
    }
    m_text = std::move(text);
    Draw();
}

PushButton::PushButton(Dialog& dialog, int x, int y, Group group, int exitCode,
                       std::string_view label)
    : DialogElement(dialog, x, y, group), m_exitCode(exitCode) {
    SetLabel(ParseLabel(label));
    // The exit code doubles as the accelerator key code.
    SetAccelerator(static_cast<TKeyCode>(exitCode));
    dialog.OfferDefaultCode(exitCode);
}

bool PushButton::Hit(const TDialogEvent& ev) const {
    return ev.y == Y() && ev.x >= X() && ev.x < X() + Width();
}

bool PushButton::HandleEvent(const TDialogEvent& ev) {
    if (ev.kind == DialogEventKind::Key) {
        if (ev.key != Key::Enter) return false;
        Owner().SetResult(m_exitCode);
        return true;
    }
    if (!ev.IsLeftMouse() || !Hit(ev)) return false;
    // A press only takes the focus. The result is set on a release over the button, so releasing
    // after dragging off it does nothing.
    if (ev.kind == DialogEventKind::LeftRelease)
        Owner().SetResult(m_exitCode);
    else
        Owner().SetFocusTo(Id());
    return true;
}

void PushButton::Activate() {
    Owner().SetResult(m_exitCode);
}

void PushButton::Draw() {
    const uint8_t attr = HasFocus() ? Owner().FocusColour() : Owner().NormalColour();
    Owner().WriteWide(X(), Y(), U"[ ", attr);
    DrawLabel(X() + 2, Y(), attr);
    // The closing bracket goes right after the label: "OK" gives "[ OK ]", 6 columns, matching
    // Width().
    Owner().WriteWide(X() + 2 + static_cast<int>(Label().text.size()), Y(), U" ]", attr);
}

ExitKey::ExitKey(Dialog& dialog, TKeyCode key) : DialogElement(dialog, 0, 0, Group::Join) {
    SetAccelerator(key);
}

void ExitKey::Activate() {
    // The dialog's result is the accelerator key code itself.
    Owner().SetResult(static_cast<int>(Accelerator()));
}
