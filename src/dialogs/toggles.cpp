/*
 * Implements check boxes and radio buttons. A CheckBox keeps its own m_state, which Space, a click
 * or its accelerator toggles, and writes it to the bound bool or int only in Store. A RadioButton
 * writes its value into the variable its group shares as soon as it is chosen, then redraws every
 * member of the group.
 */
#include "dialogs/toggles.h"

#include "console/console.h"
#include "dialogs/dialog.h"

CheckBox::CheckBox(Dialog& dialog, int x, int y, Group group, bool* value, std::string_view label,
                   LabelSide side)
    : DialogElement(dialog, x, y, group), m_state(value && *value ? 1 : 0), m_boolValue(value),
      m_side(side) {
    SetLabel(ParseLabel(label));
}

CheckBox::CheckBox(Dialog& dialog, int x, int y, Group group, int* state, std::string_view label,
                   LabelSide side)
    : DialogElement(dialog, x, y, group), m_state(state ? *state : 0), m_intValue(state),
      m_side(side) {
    SetLabel(ParseLabel(label));
}

int CheckBox::LabelX() const {
    // A right-side label starts five columns after the box; a left-side label ends two columns
    // before it. "Hidden" (6) with X at 20 starts at column 12.
    return m_side == LabelSide::Right ? X() + 5 : X() - 2 - static_cast<int>(Label().text.size());
}

bool CheckBox::Hit(const TDialogEvent& ev) const {
    if (ev.y != Y()) return false;
    const int labelX = LabelX();
    const int labelEnd = labelX + static_cast<int>(Label().text.size());
    // Clicks hit either the three cells of the box or the label text; the gap between them does
    // not count.
    return (ev.x >= X() && ev.x < X() + 3) || (ev.x >= labelX && ev.x < labelEnd);
}

void CheckBox::Toggle() {
    // Any nonzero state, a third state included, goes to 0, and 0 goes to 1.
    m_state = m_state ? 0 : 1;
}

bool CheckBox::HandleEvent(const TDialogEvent& ev) {
    if (ev.kind == DialogEventKind::Key) {
        if (ev.key != Key::Space) return false;
        Toggle();
        Draw();
        return true;
    }
    if (!ev.IsLeftMouse() || !Hit(ev)) return false;
    // Toggles on press, unlike PushButton, which acts on release; other left events over the box
    // are still reported as used.
    if (ev.kind == DialogEventKind::LeftPress) {
        Owner().SetFocusTo(Id());
        Toggle();
        Draw();
    }
    return true;
}

void CheckBox::Activate() {
    Owner().SetFocusTo(Id());
    Toggle();
    Draw();
}

void CheckBox::Draw() {
    const char32_t box[4] = {U'[', Mark(), U']', 0};
    Owner().WriteWide(X(), Y(), box, Owner().NormalColour());
    DrawLabel(LabelX(), Y(), HasFocus() ? Owner().FocusColour() : Owner().NormalColour());
    if (HasFocus())
        Owner().Console().SetCursorPos(Owner().OriginX() + X() + 1, Owner().OriginY() + Y());
}

void CheckBox::Store() {
    // The bool form receives true for any nonzero state.
    if (m_boolValue) *m_boolValue = m_state != 0;
    if (m_intValue) *m_intValue = m_state;
}

CheckBox3S::CheckBox3S(Dialog& dialog, int x, int y, Group group, int* state,
                       std::string_view label, LabelSide side)
    : CheckBox(dialog, x, y, group, state, label, side) {
    // A starting state outside 0..2 falls back to 0, unchecked.
    if (m_state < 0 || m_state > 2) m_state = 0;
}

RadioButton::RadioButton(Dialog& dialog, int x, int y, Group group, int* shared, int value,
                         std::string_view label)
    : DialogElement(dialog, x, y, group), m_shared(shared), m_value(value) {
    SetLabel(ParseLabel(label));
}

void RadioButton::OnAttached() {
    if (Chosen()) Owner().SetGroupSelected(Id());
}

// Writes the shared variable at once, then redraws every member of the group so the previous
// choice loses its mark.
void RadioButton::Choose() {
    *m_shared = m_value;
    for (int id : Owner().GroupMembers(GroupId()))
        if (DialogElement* e = Owner().Element(id)) e->Draw();
}

void RadioButton::SetFocus(bool focused) {
    // Focus arriving on a button that is not chosen also chooses it; otherwise the button only
    // redraws.
    if (focused && !Chosen())
        Choose();
    else
        Draw();
}

bool RadioButton::HandleEvent(const TDialogEvent& ev) {
    if (ev.kind == DialogEventKind::Key) {
        if (ev.key != Key::Space) return false;
        Choose();
        return true;
    }
    // The hit area is the three-cell mark, one gap cell and the label. "Fast" with X at 10 covers
    // columns 10 to 17.
    if (!ev.IsLeftMouse() || ev.y != Y() || ev.x < X() ||
        ev.x >= X() + 4 + static_cast<int>(Label().text.size()))
        return false;
    if (ev.kind == DialogEventKind::LeftPress) {
        Owner().SetFocusTo(Id());
        Choose();
    }
    return true;
}

void RadioButton::Activate() {
    Owner().SetFocusTo(Id());
    Choose();
}

void RadioButton::Draw() {
    const char32_t mark[4] = {U'(', Chosen() ? U'\u2022' : U' ', U')', 0};
    Owner().WriteWide(X(), Y(), mark, Owner().NormalColour());
    DrawLabel(X() + 4, Y(), HasFocus() ? Owner().FocusColour() : Owner().NormalColour());
    if (HasFocus())
        Owner().Console().SetCursorPos(Owner().OriginX() + X() + 1, Owner().OriginY() + Y());
}
