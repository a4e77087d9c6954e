/*
 * Shows the command history and the directory history as list boxes in centred dialogs, and turns
 * the code that closed the dialog into a result. CommandHistoryPopup loops: each pass re-reads the
 * command list from Histories(), sizes and runs a dialog, then either returns a pick or handles
 * Del, the F7 searches or F1 and shows the list again with the cursor kept in current. The dialog
 * is destroyed before the history can change, because the list box only refers to the vector. The
 * search text is a function-local static, so it carries over between pop-ups.
 */
#include "panels/history_popup.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/help_viewer.h"
#include "dialogs/list_box.h"
#include "dialogs/message_box.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "foundation/text_convert.h"
#include "panels/history.h"

#include <algorithm>

namespace {

// "Keys of the panel screen": where the history keys are described.
constexpr int kHistoryHelpTopic = 3;
constexpr int kSearchFieldWidth = 55;

// A list box over a vector of Westring owned by the caller.
class CTextList : public ListBoxBase {
public:
    // The item count is handed to the base as a number taken from items.size() at construction.
    CTextList(Dialog& dialog, int width, int rows, const std::vector<Westring>& items, int* current,
              int choice)
        : ListBoxBase(dialog, 0, 0, Group::Start, width, rows, static_cast<int>(items.size()),
                      current, choice),
          m_items(items) {}
    void DrawItem(int item, int row, bool highlighted) override {
        WriteRow(row, ItemText(item), highlighted);
    }
    std::u32string ItemText(int item) const override {
        return ToU32(m_items[static_cast<size_t>(item)]);
    }

private:
    // A reference, not a copy: the caller's vector must outlive this list box.
    const std::vector<Westring>& m_items;
};

// Length of the longest entry; 0 for an empty list.
int LongestEntry(const std::vector<Westring>& list) {
    int longest = 0;
    for (const Westring& e : list)
        longest = std::max(longest, e.Length());
    return longest;
}

// Asks for a search string; false when the dialog closes with any code but 13, or when the entered
// text is empty.
bool AskSearchText(Westring& text) {
    Dialog dialog(-1, -2, kSearchFieldWidth + 12, 3);
    dialog.Add<StaticText>(1, 0, std::string_view("Search:"));
    dialog.Add<StringField>(9, 0, Group::Start, &text, kSearchFieldWidth);
    if (dialog.Run() != 13) return false;
    dialog.StoreAll();
    return !text.IsEmpty();
}

} // namespace

// Walks from `from` by `step` only while the index stays inside the list, so a start of -1 or
// list.size() finds nothing: with 5 entries, from 5 and step +1 returns -1 at once.
int FindInHistory(const std::vector<Westring>& list, const Westring& text, int from, int step) {
    const int n = static_cast<int>(list.size());
    for (int i = from; i >= 0 && i < n; i += step)
        if (list[static_cast<size_t>(i)].FindIgnoreCase(text) >= 0) return i;
    return -1;
}

THistoryResult CommandHistoryPopup(int maxFieldHist) {
    CHistories& histories = Histories();
    CConsole& console = Console();
    static Westring searchText;
    // Starts on the newest (last) command; this is -1 for an empty history, which the empty check
    // in the loop handles.
    int current = static_cast<int>(histories.Commands().size()) - 1;
    for (;;) {
        const std::vector<Westring>& list = histories.Commands();
        const int count = static_cast<int>(list.size());
        if (count == 0) return {};
        // Keeps the cursor in range after a removal has shortened the list.
        current = std::clamp(current, 0, count - 1);
        // Example: a longest entry of 11 becomes 12 (rounded up to even), then 14 with the margin,
        // capped at six columns less than the console; rows are at least 1 and at most eight fewer
        // than the console's lines.
        int width = std::max(8, LongestEntry(list));
        width += width & 1;
        width = std::min(width + 2, console.Columns() - 6);
        const int rows = std::max(1, std::min(count, console.Lines() - 8));
        int code = 0;
        {
            Dialog dialog(-1, -2, width + 2, rows + 2);
            dialog.SetTitle(-1, " History ");
            dialog.Add<CTextList>(width, rows, list, &current, ListBoxBase::kChoiceEveryKey);
            code = dialog.Run();
        }
        // Read after Run, so it reflects the modifiers of the key that closed the dialog.
        const bool shifted = (console.LastSeenModifiers() & Mod::Shift) != 0;
        // A copy, clamped so that a cursor the list box left out of range still picks a valid
        // entry.
        const Westring chosen = list[static_cast<size_t>(std::clamp(current, 0, count - 1))];
        switch (code) {
        case 13:
            return {shifted ? HistoryPick::ChosenShifted : HistoryPick::Chosen, chosen};
        case static_cast<int>(Key::AltEnter):
            return {HistoryPick::ChosenShifted, chosen};
        case static_cast<int>(Key::CtrlEnter):
            return {HistoryPick::Copied, chosen};
        // After a removal, the next pass re-reads the shortened list and clamps current into it.
        case static_cast<int>(Key::Del):
            if (MessageBox(L"Remove command from history?", Westring(), kMbOkCancel) == 'y')
                [[maybe_unused]]
                const bool removed = histories.RemoveCommand(current, maxFieldHist);
            break;
        case static_cast<int>(Key::F7):
        case static_cast<int>(Key::AltFKey(7)):
        case static_cast<int>(Key::ShiftFKey(7)): {
            // Plain F7 prompts for new text, while the Alt and Shift variants reuse the last text;
            // every variant does nothing while that text is empty.
            if (code == static_cast<int>(Key::F7) && !AskSearchText(searchText)) break;
            if (searchText.IsEmpty()) break;
            int found = -1;
            // F7 searches forward from the cursor itself, the Alt variant forward from the next
            // entry, and the Shift variant backward from the previous one; with current 3, these
            // start at 3, 4 and 2.
            if (code == static_cast<int>(Key::F7))
                found = FindInHistory(list, searchText, current, +1);
            else if (code == static_cast<int>(Key::AltFKey(7)))
                found = FindInHistory(list, searchText, current + 1, +1);
            else
                found = FindInHistory(list, searchText, current - 1, -1);
            if (found < 0)
                MessageBox(L"String not found");
            else
                current = found;
            break;
        }
        case static_cast<int>(Key::F1):
            ShowHelp(kHistoryHelpTopic);
            break;
        default:
            // Esc, or the input ran out.
            return {};
        }
    }
}

// Unlike the command pop-up it runs once and starts on the newest entry. It returns a copy of the
// entry only for code 13 with the cursor in range.
std::optional<Westring> DirectoryHistoryPopup() {
    CConsole& console = Console();
    const std::vector<Westring>& list = Histories().Directories();
    const int count = static_cast<int>(list.size());
    if (count == 0) return std::nullopt;
    // At least 21 columns wide, but no wider than six columns less than the console.
    const int width = std::min(std::max(21, LongestEntry(list)), console.Columns() - 6);
    const int rows = std::max(1, std::min(count, console.Lines() - 8));
    int current = count - 1;
    Dialog dialog(-1, -2, width + 2, rows + 2);
    dialog.SetTitle(-1, " Directory History ");
    dialog.Add<CTextList>(width, rows, list, &current, 0);
    if (dialog.Run() != 13 || current < 0 || current >= count) return std::nullopt;
    return list[static_cast<size_t>(current)];
}
