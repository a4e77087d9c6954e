/*
 * A label element that draws its text in the dialog's normal colour and, when its hot letter is
 * used, hands the focus to the element with the next id.
 */
#include "dialogs/field_label.h"

#include "dialogs/dialog.h"

FieldLabel::FieldLabel(Dialog& dialog, int x, int y, std::string_view label)
    : DialogElement(dialog, x, y, Group::Join) {
    SetLabel(ParseLabel(label));
}

void FieldLabel::Activate() {
    // When the next id does not exist or cannot take the focus, SetFocusTo leaves the focus where
    // it is.
    Owner().SetFocusTo(Id() + 1);
}

void FieldLabel::Draw() {
    DrawLabel(X(), Y(), Owner().NormalColour());
}
