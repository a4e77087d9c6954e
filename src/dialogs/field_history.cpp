/*
 * Shows a field's history as a small framed dialog holding a single list box. CHistoryList takes
 * each row's text from the provider, converted to UTF-32, and the list writes the chosen index
 * into a local. ChooseFromHistory returns that index only when the dialog ends with 13.
 */
#include "dialogs/field_history.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/list_box.h"
#include "dialogs/wide_text.h"

#include <algorithm>

namespace {
class CHistoryList : public ListBoxBase {
public:
    CHistoryList(Dialog& dialog, int width, int rows, const IFieldHistory& history, int* current)
        : ListBoxBase(dialog, 0, 0, Group::Start, width, rows, history.Count(), current, 0),
          m_history(history) {}
    void DrawItem(int item, int row, bool highlighted) override {
        WriteRow(row, ItemText(item), highlighted);
    }
    std::u32string ItemText(int item) const override { return ToU32(m_history.Entry(item)); }

private:
    const IFieldHistory& m_history;
};
} // namespace

int ChooseFromHistory(const IFieldHistory& history, int column, int line, int width) {
    const int count = history.Count();
    if (count <= 0) return -1;
    CConsole& console = Console();
    // Rows are limited by the entry count, by 10, and by the screen lines less two for the frame,
    // with a minimum of 1. With 25 lines and 30 entries that gives 10.
    const int rows = std::min({count, 10, std::max(1, console.Lines() - 2)});
    width = std::clamp(width, 4, console.Columns());
    // Starts one column left of the given column, so the frame sits left of the field, and is kept
    // on screen.
    column = std::clamp(column - 1, 0, console.Columns() - width);
    // Keeps the rows plus the two frame lines on screen.
    line = std::clamp(line, 0, std::max(0, console.Lines() - rows - 2));
    int current = 0;
    // The bottom line is line + rows + 1, which leaves exactly rows interior lines between the two
    // frame lines.
    Dialog dialog(column, line, column + width - 1, line + rows + 1);
    dialog.Add<CHistoryList>(width - 2, rows, history, &current);
    return dialog.Run() == 13 ? current : -1;
}
