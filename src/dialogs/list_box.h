// ListBoxBase: a dialog element showing a vertical window onto a list of
// items, with a highlighted current item bound to the caller's integer.
// Subclasses say how to draw and name one item. The choice code decides what
// choosing does: above 0 it is the dialog result, 0 or below the dialog's
// default code, and -1 also makes every key the list does not use end the
// dialog with that key. Drawing redraws only the old and new highlighted rows
// while the view has not scrolled.
#pragma once

#include "dialogs/dialog_element.h"
#include "dialogs/prefix_search.h"

#include <string>

class ListBoxBase : public DialogElement {
public:
    static constexpr int kChoiceEveryKey = -1;

    ListBoxBase(Dialog& dialog, int x, int y, Group group, int width, int rows, int count,
                int* current, int choice);
    bool HandleEvent(const TDialogEvent& event) override;
    ElementType Type() const override { return ElementType::ListBox; }
    void Draw() override;

    virtual void DrawItem(int item, int row, bool highlighted) = 0;
    virtual std::u32string ItemText(int item) const;

    int Count() const { return m_count; }
    // A new item count; the whole list is drawn again next time.
    void SetCount(int count);
    int Current() const { return *m_current; }
    int TopItem() const { return m_top; }
    int Rows() const { return m_rows; }
    int Width() const { return m_width; }
    void SetClock(const IMonotonicClock* clock) { m_search.SetClock(clock); }
    const std::u32string& SearchPrefix() const { return m_search.Prefix(); }
    // Forget the last draw so the next one draws every row.
    void Invalidate() { m_lastTop = -1; }

protected:
    // Text padded or cut to the width at a view row, in the row colour.
    void WriteRow(int row, std::u32string_view text, bool highlighted);
    uint8_t RowColour(bool highlighted) const;

private:
    bool HandleKey(const TDialogEvent& event);
    bool HandleMouse(const TDialogEvent& event);
    bool SearchPrefix(char32_t c);
    void Choose();
    void ScrollView(int delta);
    void DrawRow(int row);
    void DrawScrollBar();

    int m_width;
    int m_rows;
    int m_count;
    int m_top = 0;
    int m_lastTop = -1;
    int m_lastCurrent = -1;
    int m_ownIndex = 0;
    int* m_current;
    int m_choice;
    CPrefixSearch m_search;
};
