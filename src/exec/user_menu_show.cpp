/*
 * Shows a user menu as a list box in a dialog and returns the entry that was picked. ShowMenu
 * starts ShowLevel at the given column, centred vertically. ShowLevel builds the padded lines with
 * MenuLineText, sizes and clamps the dialog to the console, and runs it. Choosing a submenu entry
 * opens another ShowLevel to the right of the parent, at that entry's row, so the levels nest
 * until a plain entry is picked. Leaving a submenu returns to its parent's loop. CMenuList shares
 * the current index with ShowLevel through a pointer and ends the dialog with result 13 when a key
 * matches an entry.
 */
#include "exec/user_menu_show.h"

#include "dialogs/dialog.h"
#include "dialogs/list_box.h"
#include "foundation/case_table.h"
#include "foundation/text_convert.h"

#include <algorithm>

namespace {

class CMenuList : public ListBoxBase {
public:
    CMenuList(Dialog& dialog, int width, int rows, const MenuStore& store,
              const std::vector<std::wstring>& lines, int* current)
        : ListBoxBase(dialog, 0, 0, Group::Start, width, rows, static_cast<int>(lines.size()),
                      current, 0),
          m_store(store), m_lines(lines), m_current(current) {}

    bool HandleEvent(const TDialogEvent& ev) override {
        if (ev.kind == DialogEventKind::Key) {
            TKeyCode code = ev.key;
            // Codes below Key::Extended are characters, so the typed letter is compared in its
            // CaseUpper form against each entry's keyCode.
            if (code < Key::Extended)
                code = static_cast<TKeyCode>(CaseUpper(static_cast<wchar_t>(code)));
            // The first matching entry wins; a later entry with the same key can only be reached
            // by moving the highlight to it.
            for (size_t i = 0; i < m_store.entries.size(); ++i) {
                if (m_store.entries[i].keyCode != code) continue;
                *m_current = static_cast<int>(i);
                Draw();
                // ShowLevel treats result 13 as a choice of *m_current, so a key match takes the
                // same path as choosing the highlighted line.
                Owner().SetResult(13);
                return true;
            }
        }
        return ListBoxBase::HandleEvent(ev);
    }
    void DrawItem(int item, int row, bool highlighted) override {
        WriteRow(row, ItemText(item), highlighted);
    }
    std::u32string ItemText(int item) const override {
        return WideToU32(m_lines[static_cast<size_t>(item)]);
    }

private:
    // These references point at ShowLevel's store and local lines, which outlive the dialog that
    // owns this list.
    const MenuStore& m_store;
    const std::vector<std::wstring>& m_lines;
    int* m_current;
};

const MenuEntry* ShowLevel(CConsole& console, const MenuStore& store, const std::wstring& title,
                           int left, int top) {
    const int count = static_cast<int>(store.entries.size());
    if (count == 0) return nullptr;
    // In the first pass, plain is the widest line without a submenu marker, so every ">" lands in
    // the same column; a widest line of 12 pads submenu lines to 13 characters before the ">".
    int plain = 0;
    for (const MenuEntry& e : store.entries)
        plain = std::max(plain, static_cast<int>(MenuLineText(e, store.widestKey, 0).size()));
    std::vector<std::wstring> lines;
    // The width is at least the title plus two, so the frame title fits.
    int width = std::max(plain, static_cast<int>(title.size()) + 2);
    for (const MenuEntry& e : store.entries) {
        lines.push_back(MenuLineText(e, store.widestKey, plain + 1));
        width = std::max(width, static_cast<int>(lines.back().size()));
    }
    width = std::min(width, console.Columns() - 4);
    // There is always at least one row, and at most Lines()-8; with 30 entries on a 25-line
    // console that gives 17 rows, and the list scrolls.
    const int rows = std::clamp(count, 1, std::max(1, console.Lines() - 8));
    const int outerWidth = width + 4;
    const int outerHeight = rows + 2;
    // A negative position centres the box. The clamp then keeps the whole box on screen: with 80
    // columns and an outer width of 30, left is 25.
    if (left < 0) left = (console.Columns() - outerWidth) / 2;
    left = std::clamp(left, 0, std::max(0, console.Columns() - outerWidth));
    if (top < 0) top = (console.Lines() - outerHeight) / 2;
    top = std::clamp(top, 0, std::max(0, console.Lines() - outerHeight));
    int current = 0;
    Dialog dialog(left, top, left + outerWidth - 1, top + outerHeight - 1);
    if (!title.empty()) dialog.SetTitleWide(-1, WideToU32(title));
    CMenuList* list = dialog.Add<CMenuList>(width + 2, rows, store, lines, &current);
    (void)list;
    for (;;) {
        if (dialog.Run() != 13) return nullptr;
        const MenuEntry& chosen =
            store.entries[static_cast<size_t>(std::clamp(current, 0, count - 1))];
        if (!chosen.submenu) return &chosen;
        // This is the screen row of the chosen line: the frame row plus its offset from the first
        // visible item. With top 5, current 7 and TopItem 3, row is 10.
        const int row = top + 1 + (current - (list ? list->TopItem() : 0));
        // The submenu opens untitled just right of this box. A null result (Esc in the submenu)
        // loops back and shows this level again.
        if (const MenuEntry* sub =
                ShowLevel(console, *chosen.submenu, std::wstring(), left + outerWidth, row))
            return sub;
    }
}

} // namespace

std::wstring MenuLineText(const MenuEntry& entry, int widestKey, int lineWidth) {
    std::wstring line = entry.keyText;
    // Padding goes to one past widestKey, so with widestKey 3, "F1" becomes "F1  ". A keyText
    // longer than that is cut by resize.
    line.resize(static_cast<size_t>(widestKey) + 1, L' ');
    line += entry.title;
    if (entry.submenu) {
        // This only pads. A line already at or past lineWidth gets ">" straight after the title.
        if (static_cast<int>(line.size()) < lineWidth)
            line.resize(static_cast<size_t>(lineWidth), L' ');
        line += L'>';
    }
    return line;
}

const MenuEntry* ShowMenu(CConsole& console, const MenuStore& store, const std::wstring& title,
                          int column) {
    return ShowLevel(console, store, title, column, -1);
}
