/*
 * Runs the symbolic link dialog and the command built on it. SymlinkCommand takes the active
 * panel's targets and starts the destination at the other panel's nearest local directory, with
 * the relative flag from the options. It builds the prompt with LinkPrompt, runs RunSymlinkDialog,
 * and passes the full target paths and the expanded destination to MakeLinks. Both panels are
 * re-read whether links were made or not. RunSymlinkDialog rebuilds the dialog on each pass, so a
 * pick from the tree or the history comes back to a fresh dialog with the field filled in.
 */
#include "fileops/symlink_dialog.h"

#include "dialogs/dialog.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"
#include "fileops/change_targets.h"
#include "foundation/options.h"
#include "foundation/path_expand.h"
#include "panels/history.h"
#include "panels/location.h"

#include <cstdio>

namespace {

constexpr int kLinkHistory = 1;
constexpr TKeyCode kTreeButton = Key::F10;
constexpr TKeyCode kHistoryButton = 0x3006F; // Shift+Alt+F8, the directory history key

} // namespace

Westring LinkPrompt(const Westring& name, int count) {
    // With one entry the prompt names it, as in: Make symbolic link to "x" as.
    if (count <= 1) return Westring(L"Make symbolic link to \"") + name + L"\" as";
    // The fixed words plus a count of at most eleven characters fit well inside 80 bytes; a count
    // of 3 gives "Make symbolic links to 3 files in".
    char text[80];
    std::snprintf(text, sizeof text, "Make symbolic link%s to %d file%s in", count > 1 ? "s" : "",
                  count, count > 1 ? "s" : "");
    return Westring(text);
}

bool RunSymlinkDialog(const Westring& prompt, Westring& destination, bool& relative,
                      const TLinkDialogHooks& hooks) {
    // Each pass builds a new dialog from destination and relative, so a value from the tree or the
    // history shows in the field on the next pass.
    for (;;) {
        Dialog dialog(-1, -3, 76, 8);
        dialog.SetTitle(-1, " Symbolic Link ");
        dialog.Add<StaticText>(1, 0,
                               std::u32string(prompt.Text(), prompt.Text() + prompt.Length()));
        dialog.Add<StringField>(1, 1, Group::Start, &destination, 72, 512,
                                FieldHistory(kLinkHistory));
        dialog.Add<CheckBox>(1, 3, Group::Start, &relative, "Relative Link");
        dialog.Add<PushButton>(1, 5, Group::Start, Key::Enter, "_OK");
        dialog.Add<PushButton>(10, 5, Group::Join, Key::Esc, "Cancel");
        dialog.Add<PushButton>(22, 5, Group::Join, kTreeButton, "F10-Tree");
        dialog.Add<PushButton>(36, 5, Group::Join, kHistoryButton, "Dir Hist");
        const int code = dialog.Run();
        // A code of 0 or Esc leaves before StoreAll, so the field's edits are not written back
        // into destination or relative.
        if (code == 0 || code == Key::Esc) return false;
        // Stored before the picks, so the tree starts at the typed text and the check box keeps
        // its state when the dialog is rebuilt.
        dialog.StoreAll();
        std::optional<Westring> chosen;
        if (static_cast<TKeyCode>(code) == kTreeButton) {
            if (hooks.pickFromTree) chosen = hooks.pickFromTree(destination);
        } else if (static_cast<TKeyCode>(code) == kHistoryButton) {
            if (hooks.pickFromHistory) chosen = hooks.pickFromHistory();
        } else {
            // Any other code, which means OK or Enter, records the field in the link history and
            // accepts the dialog.
            Histories().AddField(destination, kLinkHistory, true);
            return true;
        }
        // chosen stays empty when the hook is not set or the pick gives nothing; the field then
        // keeps what was typed.
        if (chosen) destination = *chosen;
    }
}

void SymlinkCommand(CPanel& active, CPanel& other, IFileChanges& fs, IChangeUi& ui,
                    const TLinkDialogHooks& hooks) {
    const std::vector<entry*> targets = ChangeTargets(active);
    if (targets.empty()) return;
    // A single tagged entry still counts as several, so it gets the count prompt and is placed
    // into a directory.
    const bool several = targets.size() > 1 || active.TaggedCount() > 0;
    Westring destination = NearestLocalDirectory(other.Location());
    bool relative = Options().RelativeLinks;
    const Westring prompt =
        LinkPrompt(Westring(targets[0]->name), several ? static_cast<int>(targets.size()) : 1);
    if (!RunSymlinkDialog(prompt, destination, relative, hooks)) return;
    // The relative choice becomes the new default only after the dialog is accepted.
    Options().RelativeLinks = relative;
    std::vector<std::string> paths;
    for (const entry* e : targets)
        paths.push_back(EntryPath(active, *e));
    const std::string where = ExpandPath(destination).ToUtf8().Text();
    (void)MakeLinks(fs, ui, paths, where, PanelDirectory(active),
                    relative ? LinkTarget::Relative : LinkTarget::Absolute,
                    several ? LinkPlacement::IntoDirectory : LinkPlacement::AsNamed);
    // Both panels are re-read even when MakeLinks made nothing, because a link may land in either
    // one.
    active.Reread();
    other.Reread();
}
