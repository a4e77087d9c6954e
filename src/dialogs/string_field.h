// StringField: a one-line editor bound to a Westring, and IntegerField, the
// same for a number (digits only). The field edits a copy of the text and
// writes it back on Store(). The cursor may stand after the last character;
// the view scrolls horizontally so the cursor is always visible. A selection
// runs between an anchor and the cursor (none while they are equal).
#pragma once

#include "dialogs/dialog_element.h"
#include "foundation/westring.h"

#include <string>

class IFieldHistory;

class StringField : public DialogElement {
public:
    // maxLength <= 0 means no limit; history may be null.
    StringField(Dialog& dialog, int x, int y, Group group, Westring* value, int width,
                int maxLength = 255, IFieldHistory* history = nullptr);
    bool HandleEvent(const TDialogEvent& event) override;
    ElementType Type() const override { return ElementType::StringField; }
    void Draw() override;
    void Store() override;

    const std::u32string& Text() const { return m_text; }
    void SetText(std::u32string text);
    int CursorPos() const { return m_cursor; }
    int ScrollPos() const { return m_scroll; }
    bool HasSelection() const { return m_anchor != m_cursor; }
    std::u32string SelectedText() const;
    int Width() const { return m_width; }

protected:
    // Whether c may be inserted (IntegerField takes digits only).
    virtual bool Accepts(char32_t c) const { return c >= 0x20 && c != 0x7F; }

private:
    bool HandleKey(TKeyCode key);
    bool HandleMouse(const TDialogEvent& event);
    void MoveTo(int pos, bool extend);
    void Insert(std::u32string_view text);
    void DeleteRange(int from, int to);
    bool DeleteSelection();
    void Copy();
    void Paste();
    void CopyWordAtCursor();
    int WordLeft(int pos) const;
    int WordRight(int pos) const;
    void OpenHistory();

    Westring* m_value;
    std::u32string m_text;
    int m_width;
    int m_maxLength;
    IFieldHistory* m_history;
    int m_cursor = 0;
    int m_anchor = 0;
    int m_scroll = 0;
    bool m_literalNext = false;
};

class IntegerField : public StringField {
public:
    IntegerField(Dialog& dialog, int x, int y, Group group, int* value, int width);
    ElementType Type() const override { return ElementType::IntegerField; }
    void Store() override;

protected:
    bool Accepts(char32_t c) const override { return c >= U'0' && c <= U'9'; }

private:
    int* m_intValue;
};

bool IsWordChar(char32_t c);
