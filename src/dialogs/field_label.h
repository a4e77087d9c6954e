// FieldLabel: the text in front of (or above) an input field, with a hot
// letter that puts the focus on the element added right after it (the
// field). It never takes the focus itself.
#pragma once

#include "dialogs/dialog_element.h"

#include <string_view>

class FieldLabel : public DialogElement {
public:
    FieldLabel(Dialog& dialog, int x, int y, std::string_view label);
    void Activate() override;
    ElementType Type() const override { return ElementType::StaticText; }
    void Draw() override;
    bool Focusable() const override { return false; }
};
