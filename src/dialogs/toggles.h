// Check boxes and radio buttons. A CheckBox edits a copy of its boolean and
// writes it back on Store(); CheckBox3S cycles through three states of an
// integer (0 off, 1 on, 2 the third state). A RadioButton stores its value
// into the shared integer as soon as it is chosen; moving the focus onto a
// radio button chooses it, so a radio group's focus is always its choice.
#pragma once

#include "dialogs/dialog_element.h"

#include <string_view>

enum class LabelSide { Right, Left };

class CheckBox : public DialogElement {
public:
    CheckBox(Dialog& dialog, int x, int y, Group group, bool* value, std::string_view label,
             LabelSide side = LabelSide::Right);
    bool HandleEvent(const TDialogEvent& event) override;
    void Activate() override;
    ElementType Type() const override { return ElementType::CheckBox; }
    void Draw() override;
    void Store() override;
    int State() const { return m_state; }

protected:
    CheckBox(Dialog& dialog, int x, int y, Group group, int* state, std::string_view label,
             LabelSide side);
    virtual void Toggle();
    virtual char32_t Mark() const { return m_state ? U'X' : U' '; }
    int m_state = 0;

private:
    bool Hit(const TDialogEvent& event) const;
    int LabelX() const;
    bool* m_boolValue = nullptr;
    int* m_intValue = nullptr;
    LabelSide m_side;
};

class CheckBox3S : public CheckBox {
public:
    CheckBox3S(Dialog& dialog, int x, int y, Group group, int* state, std::string_view label,
               LabelSide side = LabelSide::Right);
    ElementType Type() const override { return ElementType::CheckBox3S; }

protected:
    void Toggle() override { m_state = (m_state + 1) % 3; }
    char32_t Mark() const override { return m_state == 0 ? U' ' : m_state == 1 ? U'X' : U'?'; }
};

class RadioButton : public DialogElement {
public:
    RadioButton(Dialog& dialog, int x, int y, Group group, int* shared, int value,
                std::string_view label);
    bool HandleEvent(const TDialogEvent& event) override;
    void Activate() override;
    ElementType Type() const override { return ElementType::RadioButton; }
    void SetFocus(bool focused) override;
    void Draw() override;
    bool Chosen() const { return *m_shared == m_value; }
    // Store the value and redraw the whole group.
    void Choose();

protected:
    void OnAttached() override;

private:
    int* m_shared;
    int m_value;
};
