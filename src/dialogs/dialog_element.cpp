/*
 * Supplies the default behaviour of dialog elements: no events are handled, activation takes the
 * focus, a focus change only redraws, and Store does nothing. DrawLabel draws a label with its hot
 * letter recoloured by HotAttrOn on the given attribute.
 */
#include "dialogs/dialog_element.h"

#include "dialogs/dialog.h"
#include "dialogs/dialog_colours.h"

DialogElement::DialogElement(Dialog& dialog, int x, int y, Group group)
    : m_dialog(dialog), m_x(x), m_y(y), m_startsGroup(group == Group::Start) {}

DialogElement::~DialogElement() = default;

bool DialogElement::HandleEvent(const TDialogEvent&) {
    return false;
}

void DialogElement::Activate() {
    m_dialog.SetFocusTo(m_id);
}

void DialogElement::SetFocus(bool) {
    Draw();
}

void DialogElement::Store() {}

bool DialogElement::HasFocus() const {
    return m_dialog.FocusId() == m_id;
}

void DialogElement::DrawLabel(int x, int y, uint8_t attr) const {
    m_dialog.WriteWide(x, y, m_label.text, attr);
    if (m_label.hotIndex >= 0) {
        // The hot letter is written again over the whole label, as a one-character string ended by
        // 0, at its own offset in the hot colour.
        const char32_t hot[2] = {m_label.text[static_cast<size_t>(m_label.hotIndex)], 0};
        m_dialog.WriteWide(x + m_label.hotIndex, y, hot, HotAttrOn(attr));
    }
}
