// The symbolic link dialog and command (Ctrl+Shift+F5): the prompt, the
// destination field (the other panel's directory at first, with history),
// "Relative Link" (RelativeLinks), and the buttons "F10-Tree" and
// "Dir Hist" that fill the field from the directory tree or the directory
// history, which the shell hands in as hooks.
#pragma once

#include "fileops/symlink_make.h"
#include "foundation/westring.h"
#include "panels/panel.h"

#include <functional>
#include <optional>

struct TLinkDialogHooks {
    // A directory chosen in the tree, starting at the given one.
    std::function<std::optional<Westring>(const Westring& start)> pickFromTree;
    // A directory chosen from the directory history.
    std::function<std::optional<Westring>()> pickFromHistory;
};

// The prompt for one named entry or for count entries.
Westring LinkPrompt(const Westring& name, int count);

// The dialog; false on Esc. destination and relative come back as edited.
[[nodiscard]] bool RunSymlinkDialog(const Westring& prompt, Westring& destination, bool& relative,
                                    const TLinkDialogHooks& hooks);

// The command: links to the targets of `active` placed as typed; both
// panels are re-read afterwards.
void SymlinkCommand(CPanel& active, CPanel& other, IFileChanges& fs, IChangeUi& ui,
                    const TLinkDialogHooks& hooks);
