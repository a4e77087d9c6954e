/*
 * Shows the confirmation mask as one group of five check boxes with OK, Cancel and Help buttons,
 * and runs the dialog until it ends with a code other than F1. On OK it rebuilds only the five low
 * bits of the mask from the boxes.
 */
#include "dialogs/confirmations_dialog.h"

#include "dialogs/dialog.h"
#include "dialogs/help_viewer.h"
#include "dialogs/simple_elements.h"
#include "dialogs/toggles.h"
#include "foundation/options.h"

namespace {
constexpr int kHelpTopic = 6;
constexpr int kBoxes = 5;
constexpr const char* kLabels[kBoxes] = {"Delete File/Empty Directory", "Delete Tagged Files",
                                         "Delete Non-empty Directory", "Quit OX/L",
                                         "\"YES\" prompt for Non-Empty Directory"};
} // namespace

bool EditConfirmations(int& mask) {
    bool asked[kBoxes];
    // A box is checked when its bit is clear: mask 0x05 (bits 0 and 2 set) leaves boxes 1, 3 and 4
    // checked.
    for (int i = 0; i < kBoxes; ++i)
        asked[i] = (mask & (1 << i)) == 0;
    Dialog dialog(-1, 5, 44, 14);
    dialog.SetTitle(-1, " Confirmations ");
    for (int i = 0; i < kBoxes; ++i)
        dialog.Add<CheckBox>(1, 1 + i, i == 0 ? Group::Start : Group::Join, &asked[i],
                             std::string_view(kLabels[i]));
    dialog.Add<PushButton>(7, 7, Group::Start, 13, "_OK");
    dialog.Add<PushButton>(15, 7, Group::Join, 27, "Cancel");
    dialog.Add<PushButton>(27, 7, Group::Join, static_cast<int>(Key::F1), "Help");
    for (;;) {
        const int code = dialog.Run();
        if (code == static_cast<int>(Key::F1)) {
            ShowHelp(kHelpTopic);
            continue;
        }
        // Any other exit code, such as 27 from Cancel, Esc or a click outside the window, leaves
        // mask untouched.
        if (code != 13) return false;
        // Copies each box's state into asked before the mask is rebuilt from it.
        dialog.StoreAll();
        // Bits above the five boxes are kept: mask 0x25 with every box checked becomes 0x20.
        int rebuilt = mask & ~((1 << kBoxes) - 1);
        for (int i = 0; i < kBoxes; ++i)
            if (!asked[i]) rebuilt |= 1 << i;
        mask = rebuilt;
        return true;
    }
}

bool ConfirmationsDialog() {
    return EditConfirmations(Options().Confirmations);
}
