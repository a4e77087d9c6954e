// The three ready-made list boxes: items are 8-bit C strings (UTF-8), the
// Estring items of an ObjectList (such as an EstringStore) or the Westring
// items of an ObjectList (such as a WestringStore). Each item is drawn as its
// text padded or cut to the list's width. The lists are not owned; after
// changing one, call SetCount.
#pragma once

#include "dialogs/list_box.h"

class ObjectList;

class ListBoxString : public ListBoxBase {
public:
    ListBoxString(Dialog& dialog, int x, int y, Group group, int width, int rows,
                  const char* const* items, int count, int* current, int choice);
    void DrawItem(int item, int row, bool highlighted) override;
    std::u32string ItemText(int item) const override;

protected:
    const char* const* Items() const { return m_items; }

private:
    const char* const* m_items;
};

class ListBoxEstring : public ListBoxBase {
public:
    // items holds Estring pointers.
    ListBoxEstring(Dialog& dialog, int x, int y, Group group, int width, int rows,
                   const ObjectList& items, int* current, int choice);
    void DrawItem(int item, int row, bool highlighted) override;
    std::u32string ItemText(int item) const override;

private:
    const ObjectList& m_items;
};

class ListBoxWestring : public ListBoxBase {
public:
    // items holds Westring pointers.
    ListBoxWestring(Dialog& dialog, int x, int y, Group group, int width, int rows,
                    const ObjectList& items, int* current, int choice);
    void DrawItem(int item, int row, bool highlighted) override;
    std::u32string ItemText(int item) const override;

private:
    const ObjectList& m_items;
};
