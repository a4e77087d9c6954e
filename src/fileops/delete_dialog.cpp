/*
 * Lays out and runs the modal dialogs for confirming a delete and for asking a name. Each one
 * places its text and elements on a Dialog and runs it. Only a Run result of 13 from the OK button
 * counts as accepted; any other result returns false, and the caller's mode is left unchanged.
 */
#include "fileops/delete_dialog.h"

#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/path_shorten.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "dialogs/wide_text.h"
#include "panels/history.h"

#include <algorithm>

namespace {

constexpr int kFieldWidth = 72;
constexpr int kFieldLength = 512;

// Centres text in the dialog interior; for an odd difference, integer division puts the extra
// column on the right.
void Centred(Dialog& dialog, int line, const std::u32string& text) {
    dialog.WriteWide((dialog.InteriorWidth() - static_cast<int>(text.size())) / 2, line, text,
                     dialog.NormalColour());
}

} // namespace

bool RunDeleteDialog(const Westring& first, const Westring& second, bool offerReadOnly,
                     ReadOnlyMode& mode) {
    const std::u32string one = ToU32(first);
    // Only the second line is shortened, to the console width less 12 columns; the first is used
    // as given.
    const std::u32string two = ShortenPath(ToU32(second), Console().Columns() - 12);
    // The interior is at least 36 columns wide, which is the space the read-only row takes, and is
    // rounded up to an even number, so 37 becomes 38.
    int width = std::max<int>({36, static_cast<int>(one.size()), static_cast<int>(two.size())});
    width += width % 2;
    // The frame is 4 columns wider than the text, and 8 lines tall with the radio row or 6 without
    // it.
    Dialog dialog(-1, -3, width + 4, offerReadOnly ? 8 : 6);
    dialog.SetTitle(-1, " Delete ");
    Centred(dialog, 0, one);
    Centred(dialog, 1, two);
    // The radio buttons write into this int copy, so mode changes only when OK is chosen.
    int value = static_cast<int>(mode);
    int line = 3;
    if (offerReadOnly) {
        // The label and the three buttons, 10 columns apart, share a 36-column block that is
        // centred in the interior.
        const int x = (dialog.InteriorWidth() - 36) / 2;
        dialog.WriteText(x, line, "Delete Read Only: ", dialog.NormalColour());
        dialog.Add<RadioButton>(x, line + 1, Group::Start, &value, 0, "As_k");
        dialog.Add<RadioButton>(x + 10, line + 1, Group::Join, &value, 1, "_All");
        dialog.Add<RadioButton>(x + 20, line + 1, Group::Join, &value, 2, "Non_e");
        line += 2;
    }
    // OK and Cancel share a 17-column block, with Cancel 7 columns after OK.
    const int x = (dialog.InteriorWidth() - 17) / 2;
    dialog.Add<PushButton>(x, line, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(x + 7, line, Group::Join, 27, "Cancel");
    if (dialog.Run() != 13) return false;
    mode = static_cast<ReadOnlyMode>(value);
    return true;
}

bool AskForName(const char* label, Westring& text, int history) {
    Dialog dialog(-1, -3, kFieldWidth + 4, 6);
    dialog.WriteText(1, 0, label, dialog.NormalColour());
    dialog.Add<StringField>(1, 1, Group::Start, &text, kFieldWidth, kFieldLength,
                            FieldHistory(history));
    const int x = (dialog.InteriorWidth() - 17) / 2;
    dialog.Add<PushButton>(x, 3, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(x + 7, 3, Group::Join, 27, "Cancel");
    if (dialog.Run() != 13) return false;
    // Element values are stored only after OK; a cancelled prompt never reaches StoreAll.
    dialog.StoreAll();
    return true;
}
