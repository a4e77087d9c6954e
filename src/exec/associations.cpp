/*
 * Looks up the command for a file in a rule list and, when several match, lets the user pick one.
 * MatchingAssociations walks the rules from the top. FindAssociation then decides between no
 * command, exactly one, or asking the chooser. ChooseCommandDialog is a console chooser that shows
 * the commands in a CCommandList.
 */
#include "exec/associations.h"

#include "dialogs/dialog.h"
#include "dialogs/list_box.h"
#include "foundation/text_convert.h"

#include <algorithm>

namespace {

// Holds a reference to the command list, so that vector must outlive the dialog;
// ChooseCommandDialog passes its own parameter, which lives until Run returns.
class CCommandList : public ListBoxBase {
public:
    CCommandList(Dialog& dialog, int width, int rows, const std::vector<std::wstring>& items,
                 int* current)
        : ListBoxBase(dialog, 1, 0, Group::Start, width, rows, static_cast<int>(items.size()),
                      current, 0),
          m_items(items) {}
    void DrawItem(int item, int row, bool highlighted) override {
        WriteRow(row, ItemText(item), highlighted);
    }
    std::u32string ItemText(int item) const override {
        return WideToU32(m_items[static_cast<size_t>(item)]);
    }

private:
    const std::vector<std::wstring>& m_items;
};

} // namespace

std::vector<std::wstring> MatchingAssociations(const TFilterRuleList& list, const entry& file) {
    std::vector<std::wstring> collected;
    for (const TFilterRule& rule : list) {
        if (!rule.filter.Matches(file)) continue;
        const std::wstring command = ToWstring(rule.value);
        if (rule.second) {
            collected.push_back(command);
            continue;
        }
        // A plain match is kept only if no flagged match came before it. For example, flagged A
        // then plain B gives [A], while plain B first gives [B].
        if (collected.empty()) collected.push_back(command);
        break;
    }
    return collected;
}

std::optional<std::wstring> FindAssociation(const TFilterRuleList& list, const entry& file,
                                            const TCommandChooser& choose) {
    const std::vector<std::wstring> commands = MatchingAssociations(list, file);
    if (commands.empty()) return std::nullopt;
    if (commands.size() == 1) return commands.front();
    // Without a chooser, several matches give nullopt, just as no match does.
    return choose ? choose(commands) : std::nullopt;
}

std::optional<std::wstring> ChooseCommandDialog(CConsole& console,
                                                const std::vector<std::wstring>& commands) {
    if (commands.empty()) return std::nullopt;
    // The list is at least 20 columns wide, capped at Columns()-6, plus 4 for the frame. For
    // example, on 80 columns a 100-character command gives min(100, 74) + 4 = 78.
    int longest = 20;
    for (const std::wstring& c : commands)
        longest = std::max(longest, static_cast<int>(c.size()));
    const int width = std::min(longest, console.Columns() - 6) + 4;
    // Rows are capped at Lines()-5; a longer list scrolls inside the list box.
    const int rows = std::min(static_cast<int>(commands.size()), console.Lines() - 5);
    int current = 0;
    Dialog dialog(-1, -1, width, rows + 2);
    dialog.SetTitle(-1, " Choose command ");
    dialog.Add<CCommandList>(width - 4, rows, commands, &current);
    if (dialog.Run() != 13) return std::nullopt;
    // Clamped so that the index read back from the list box always lies inside commands.
    return commands[static_cast<size_t>(
        std::clamp(current, 0, static_cast<int>(commands.size()) - 1))];
}
