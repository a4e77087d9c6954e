// The small dialog elements: StaticText (a line of text, never focused),
// PushButton ("[ " label " ]", ends the dialog with its exit code, which is
// also its accelerator) and ExitKey (invisible; its key ends the dialog).
#pragma once

#include "dialogs/dialog_element.h"

#include <string>
#include <string_view>

class StaticText : public DialogElement {
public:
    // attr < 0 draws in the dialog's window colour.
    StaticText(Dialog& dialog, int x, int y, std::string_view utf8, int attr = -1);
    StaticText(Dialog& dialog, int x, int y, std::u32string text, int attr = -1);
    ElementType Type() const override { return ElementType::StaticText; }
    void Draw() override;
    bool Focusable() const override { return false; }
    void SetText(std::u32string text);

private:
    std::u32string m_text;
    int m_attr;
};

class PushButton : public DialogElement {
public:
    PushButton(Dialog& dialog, int x, int y, Group group, int exitCode, std::string_view label);
    bool HandleEvent(const TDialogEvent& event) override;
    void Activate() override;
    ElementType Type() const override { return ElementType::PushButton; }
    void Draw() override;
    int ExitCode() const { return m_exitCode; }
    // Columns the button takes on screen.
    int Width() const { return static_cast<int>(Label().text.size()) + 4; }

private:
    bool Hit(const TDialogEvent& event) const;
    int m_exitCode;
};

class ExitKey : public DialogElement {
public:
    ExitKey(Dialog& dialog, TKeyCode key);
    void Activate() override;
    ElementType Type() const override { return ElementType::ExitKey; }
    void Draw() override {}
    bool Focusable() const override { return false; }
};
