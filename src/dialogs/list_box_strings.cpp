/*
 * Three ListBoxBase subclasses that differ only in how an item index becomes UTF-32 text: a UTF-8
 * C-string array, an ObjectList of Estring, or an ObjectList of Westring. DrawItem in each writes
 * that same text through WriteRow, so drawing and prefix search see identical text.
 */
#include "dialogs/list_box_strings.h"

#include "dialogs/wide_text.h"
#include "foundation/estring.h"
#include "foundation/object_list.h"

// A null array is treated as an empty list, whatever count says.
ListBoxString::ListBoxString(Dialog& dialog, int x, int y, Group group, int width, int rows,
                             const char* const* items, int count, int* current, int choice)
    : ListBoxBase(dialog, x, y, group, width, rows, items ? count : 0, current, choice),
      m_items(items) {}

std::u32string ListBoxString::ItemText(int item) const {
    // Indexes outside Count and null entries give empty text.
    if (item < 0 || item >= Count() || !m_items[item]) return {};
    return Utf8ToU32(m_items[item]);
}

void ListBoxString::DrawItem(int item, int row, bool highlighted) {
    WriteRow(row, ItemText(item), highlighted);
}

ListBoxEstring::ListBoxEstring(Dialog& dialog, int x, int y, Group group, int width, int rows,
                               const ObjectList& items, int* current, int choice)
    : ListBoxBase(dialog, x, y, group, width, rows, items.Count(), current, choice),
      m_items(items) {}

std::u32string ListBoxEstring::ItemText(int item) const {
    const auto* text = static_cast<const Estring*>(m_items.At(item));
    // The text is converted by its stored length, so it need not end in a NUL. A null entry gives
    // empty text.
    return text ? Utf8ToU32(std::string_view(text->Text(), static_cast<size_t>(text->Length())))
                : std::u32string();
}

void ListBoxEstring::DrawItem(int item, int row, bool highlighted) {
    WriteRow(row, ItemText(item), highlighted);
}

ListBoxWestring::ListBoxWestring(Dialog& dialog, int x, int y, Group group, int width, int rows,
                                 const ObjectList& items, int* current, int choice)
    : ListBoxBase(dialog, x, y, group, width, rows, items.Count(), current, choice),
      m_items(items) {}

std::u32string ListBoxWestring::ItemText(int item) const {
    const auto* text = static_cast<const Westring*>(m_items.At(item));
    return text ? ToU32(*text) : std::u32string();
}

void ListBoxWestring::DrawItem(int item, int row, bool highlighted) {
    WriteRow(row, ItemText(item), highlighted);
}
