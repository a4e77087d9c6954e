// EntryListBox: the result list of file find, a list box over the entries
// of an FFEntryStore. Each line shows the result's path (shortened in the
// middle when it does not fit) and, at the right, its size or the
// directory mark. Typing letters jumps to a result whose name (the last
// part of the path) begins with them.
#pragma once

#include "dialogs/list_box.h"
#include "find/ff_entry_store.h"

class EntryListBox : public ListBoxBase {
public:
    static constexpr int kSizeColumns = 10;

    EntryListBox(Dialog& dialog, int x, int y, Group group, int width, int rows,
                 FFEntryStore& store, int* current, int choice);
    void DrawItem(int item, int row, bool highlighted) override;
    std::u32string ItemText(int item) const override;

    // Takes the store's count after results came or went; `followEnd`
    // keeps the highlight on the last line when it was there.
    void Refresh(bool followEnd);

private:
    FFEntryStore& m_store;
    int* m_index;
};

// The text of one result line, `width` cells wide.
std::u32string FoundLineText(const entry& e, int width);
