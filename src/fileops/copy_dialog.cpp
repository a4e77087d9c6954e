/*
 * Asks for the destination of a copy or move. CopyPrompt builds the prompt line. CCopyDlg::Run
 * rebuilds the dialog on each loop, with the overwrite buttons only when copying and the
 * dereference check box only when it is offered. It returns true on OK, with destination,
 * overwrite and dereference left in the public fields. F10 and Dir Hist call the tree or history
 * picker and reopen the dialog with the picked destination.
 */
#include "fileops/copy_dialog.h"

#include "console/key_codes.h"
#include "dialogs/dialog.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "panels/history.h"

#include <cstdio>

namespace {

constexpr int kFieldWidth = 72;
constexpr int kFieldLength = 512;
constexpr TKeyCode kDirHistoryCode = Key::AltLetter('h');

} // namespace

Westring CopyPrompt(Operation op, int count, const Westring& singleName) {
    const char* verb = op == Operation::Copy ? "Copy" : "Move";
    // The quoted name is used only for a single entry that has a name; otherwise the count is
    // shown, as in "Move 3 files to".
    if (count == 1 && !singleName.IsEmpty()) return Westring(verb) + L" \"" + singleName + L"\" to";
    char text[64];
    std::snprintf(text, sizeof text, "%s %d file%c to", verb, count, count == 1 ? ' ' : 's');
    return Westring(text);
}

CCopyDlg::CCopyDlg(Operation op, Westring prompt, Westring dest, bool offerDereference)
    : destination(std::move(dest)), m_op(op), m_prompt(std::move(prompt)),
      m_offerDereference(offerDereference) {}

bool CCopyDlg::Run() {
    // mode lives outside the loop, so the radio choice survives each rebuild. It is written back
    // to overwrite only on OK.
    int mode = static_cast<int>(overwrite);
    for (;;) {
        const bool copy = m_op == Operation::Copy;
        // Copying adds two rows (the overwrite line and a gap), and the check box adds one.
        const int extra = (copy ? 2 : 0) + (m_offerDereference ? 1 : 0);
        Dialog dialog(-1, -3, kFieldWidth + 4, 7 + extra);
        dialog.SetTitle(-1, copy ? " Copy " : " Move/Rename ");
        dialog.WriteText(1, 0, m_prompt.ToUtf8().Text(), dialog.NormalColour());
        dialog.Add<StringField>(1, 1, Group::Start, &destination, kFieldWidth, kFieldLength,
                                FieldHistory(kCopyHistory));
        int line = 3;
        if (copy) {
            dialog.WriteText(1, line, "Overwrite:", dialog.NormalColour());
            dialog.Add<RadioButton>(12, line, Group::Start, &mode, 0, "As_k");
            dialog.Add<RadioButton>(21, line, Group::Join, &mode, 1, "_Always");
            dialog.Add<RadioButton>(33, line, Group::Join, &mode, 2, "N_ever");
            dialog.Add<RadioButton>(44, line, Group::Join, &mode, 3, "If O_lder");
            line += 2;
        }
        if (m_offerDereference) {
            dialog.Add<CheckBox>(1, line, Group::Start, &dereference,
                                 "_Dereference Symbolic Links");
            line += 1;
        }
        // OK, Cancel, F10-Tree, Dir Hist, centred.
        const int buttons = 6 + 10 + 12 + 12 + 3;
        int x = (dialog.InteriorWidth() - buttons) / 2;
        dialog.Add<PushButton>(x, line + 1, Group::Start, 13, "_OK");
        // Each x step is the width of the previous button plus a gap.
        dialog.Add<PushButton>(x += 7, line + 1, Group::Join, 27, "Cancel");
        dialog.Add<PushButton>(x += 11, line + 1, Group::Join, Key::F10, "F10-_Tree");
        dialog.Add<PushButton>(x += 13, line + 1, Group::Join, kDirHistoryCode, "Dir _Hist");
        const int code = dialog.Run();
        // 0 or 27 cancels, and the destination field is not stored.
        if (code == 0 || code == 27) return false;
        // The field is stored first, so the typed destination survives if the picker returns
        // nothing.
        dialog.StoreAll();
        if (code == 13) {
            overwrite = static_cast<OverwriteMode>(mode);
            return true;
        }
        // Any other code picks a picker: F10 the tree, anything else the history.
        const TPicker& pick = code == static_cast<int>(Key::F10) ? m_pickTree : m_pickHistory;
        // When no picker is set or it returns nothing, the dialog simply reopens.
        if (pick) {
            if (std::optional<Westring> chosen = pick()) destination = *chosen;
        }
    }
}
