/*
 * Shows file find results in a list box that reads from an FFEntryStore by index. FoundLineText
 * builds each line from a path part and a size column. ItemText gives the name used to jump by
 * letters. Refresh brings the list's count up to date with the store.
 */
#include "find/entry_list_box.h"

#include "dialogs/path_shorten.h"
#include "dialogs/wide_text.h"
#include "foundation/options.h"
#include "panels/size_text.h"

#include <algorithm>

namespace {

// Copies each wchar_t unit into one char32_t unit, with no other conversion.
std::u32string Wide(const std::wstring& text) {
    return std::u32string(text.begin(), text.end());
}

} // namespace

std::u32string FoundLineText(const entry& e, int width) {
    const int sizeWidth = EntryListBox::kSizeColumns;
    // The path gets what is left after the size column and one space, and at least one cell: width
    // 73 leaves 62.
    const int pathWidth = std::max(1, width - sizeWidth - 1);
    std::u32string line = ShortenPath(ToU32(Westring(e.name)), pathWidth);
    // Padding or cutting to exactly pathWidth keeps the size column lined up.
    line.resize(static_cast<size_t>(pathWidth), U' ');
    line.push_back(U' ');
    line += e.IsDirectory() ? Wide(DirWordText(DirWord::SubDir, sizeWidth))
                            : Wide(SizeText(e.size, sizeWidth, Options().ThousandSep));
    // The line ends at exactly width cells; a width under 12 cuts off the end of the size text,
    // and a negative width gives an empty line.
    line.resize(static_cast<size_t>(std::max(0, width)), U' ');
    return line;
}

EntryListBox::EntryListBox(Dialog& dialog, int x, int y, Group group, int width, int rows,
                           FFEntryStore& store, int* current, int choice)
    : ListBoxBase(dialog, x, y, group, width, rows, static_cast<int>(store.Count()), current,
                  choice),
      m_store(store), m_index(current) {}

void EntryListBox::DrawItem(int item, int row, bool highlighted) {
    WriteRow(row, FoundLineText(*m_store.At(static_cast<size_t>(item)).entry, Width()),
             highlighted);
}

std::u32string EntryListBox::ItemText(int item) const {
    const std::u32string path = ToU32(Westring(m_store.At(static_cast<size_t>(item)).entry->name));
    const size_t slash = path.rfind(U'/');
    // A path with no slash is used whole as the name.
    return slash == std::u32string::npos ? path : path.substr(slash + 1);
}

void EntryListBox::Refresh(bool followEnd) {
    const int count = static_cast<int>(m_store.Count());
    // Returns at once when the store holds as many results as the list shows.
    if (count == Count()) return;
    // Read before SetCount, so this refers to the highlight on the old last line.
    const bool atEnd = Count() > 0 && Current() == Count() - 1;
    SetCount(count);
    // Writes the shared index directly, so the list and its owner both see the new last line.
    if (followEnd && atEnd && count > 0) *m_index = count - 1;
}
