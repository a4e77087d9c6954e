// DialogElement: the abstract base of everything a Dialog holds. An element
// knows its dialog, its id (insertion index, also its place in the focus
// order), its position inside the dialog's interior, its group and whether it
// starts one, and its accelerator key. The first element of a group keeps the
// group's selected member. Elements are created through Dialog::Add, which
// owns them and assigns the id before OnAttached runs.
#pragma once

#include "dialogs/dialog_event.h"
#include "dialogs/label.h"

#include <cstdint>

class Dialog;

// Type() numbers, fixed for callers that look at them.
enum class ElementType : int {
    StaticText = 0,
    StringField = 1,
    IntegerField = 5,
    PushButton = 6,
    RadioButton = 7,
    CheckBox = 8,
    CheckBox3S = 9,
    ListBox = 10,
    ColourSelector = 11,
    ExitKey = 12,
    ProgressIndicator = 13,
};

// Whether an element starts a new group (the first element always does).
enum class Group { Join, Start };

class DialogElement {
public:
    DialogElement(Dialog& dialog, int x, int y, Group group);
    virtual ~DialogElement();
    DialogElement(const DialogElement&) = delete;
    DialogElement& operator=(const DialogElement&) = delete;

    // True when the element used the event.
    virtual bool HandleEvent(const TDialogEvent& event);
    // What a hot letter or the accelerator does: take the focus.
    virtual void Activate();
    virtual ElementType Type() const = 0;
    // Redraw in the focused or normal state.
    virtual void SetFocus(bool focused);
    virtual void Draw() = 0;
    // Copy the edited value back to the bound variable.
    virtual void Store();
    // Whether the focus may rest here (static text, exit keys and progress
    // bars never take it).
    virtual bool Focusable() const { return true; }

    Dialog& Owner() const { return m_dialog; }
    int Id() const { return m_id; }
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int GroupId() const { return m_group; }
    bool StartsGroup() const { return m_startsGroup; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    TKeyCode Accelerator() const { return m_accelerator; }
    void SetAccelerator(TKeyCode key) { m_accelerator = key; }
    bool HasFocus() const;
    bool CanTakeFocus() const { return m_enabled && Focusable(); }
    char32_t HotLetter() const { return m_label.hot; }

protected:
    // Called once the dialog has given the element its id and group.
    virtual void OnAttached() {}
    void SetLabel(const TLabel& label) { m_label = label; }
    const TLabel& Label() const { return m_label; }
    // Label at interior (x, y) with its hot letter in the hot colour.
    void DrawLabel(int x, int y, uint8_t attr) const;

private:
    friend class Dialog;
    Dialog& m_dialog;
    int m_id = -1;
    int m_x;
    int m_y;
    int m_group = 0;
    int m_groupSelected = -1; // meaningful in the group's first element
    bool m_enabled = true;
    bool m_startsGroup;
    TKeyCode m_accelerator = 0;
    TLabel m_label;
};
