/*
 * Shows the "File Information" window for each target of the panel, one after another. The window
 * is sized from the console width and from the widest value row. Values are cut to fit the space
 * beside the 15-column label column.
 */
#include "fileops/file_info_dialog.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/path_shorten.h"
#include "dialogs/simple_elements.h"
#include "fileops/change_targets.h"
#include "fileops/file_changes.h"
#include "foundation/options.h"

#include <algorithm>

namespace {

constexpr int kLabelWidth = 15;

std::u32string U32(const std::wstring& text) {
    return std::u32string(text.begin(), text.end());
}

} // namespace

int ShowFileInformation(const std::string& path, bool thousandSep) {
    const int columns = Console().Columns();
    TInfoStyle style;
    style.thousandSep = thousandSep;
    // A link target is shortened to the console width less 20 columns, but never below 10.
    style.targetWidth = std::max(10, columns - 20);
    std::vector<TInfoRow> rows;
    if (!FileInfoRows(path, style, rows)) return 0;
    const int maxInterior = std::max(20, columns - 6);
    int width = 30;
    // The window is at least 30 wide. For example, a 40-character value needs 15 + 1 + 40 = 56,
    // plus 2 gives 58, which is then capped at the console width less 6.
    for (const TInfoRow& row : rows)
        width = std::max(width, kLabelWidth + 1 + static_cast<int>(row.value.size()));
    width = std::min(width + 2, maxInterior);
    // The height is one line per row plus 5.
    const int height = static_cast<int>(rows.size()) + 5;
    Dialog dialog(-1, -3, width + 2, height);
    dialog.SetTitle(-1, " File Information ");
    const Westring shown = ShownName(path);
    dialog.WriteWide(
        1, 0, ShortenPath(std::u32string(shown.Text(), shown.Text() + shown.Length()), width - 2),
        dialog.NormalColour());
    int y = 1;
    for (const TInfoRow& row : rows) {
        dialog.Add<StaticText>(1, y, U32(row.label));
        std::u32string value = U32(row.value);
        // Values longer than width - 17 are cut to that length.
        if (static_cast<int>(value.size()) > width - kLabelWidth - 2)
            value.resize(static_cast<size_t>(std::max(0, width - kLabelWidth - 2)));
        dialog.Add<StaticText>(1 + kLabelWidth, y, value);
        ++y;
    }
    dialog.Add<PushButton>((width - 6) / 2, y + 1, Group::Start, Key::Enter, "_OK");
    // Any way of closing the window other than Esc is reported as Enter.
    return dialog.Run() == Key::Esc ? Key::Esc : Key::Enter;
}

void FileInformationCommand(CPanel& panel) {
    // Only Esc stops the loop; a file that could not be examined returns 0 and the loop goes on.
    for (entry* e : ChangeTargets(panel))
        if (ShowFileInformation(EntryPath(panel, *e), Options().ThousandSep) == Key::Esc) break;
}
