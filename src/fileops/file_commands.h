// The commands of the panel screen that work on files: copy and move/rename
// (F5, F6 and their Shift forms), delete (F8), delete by name (Shift+F8)
// and make directory (F7). Each takes the panel(s) it works on, asks what
// it needs through the dialogs, runs the engines with the dialog-toolkit
// user, untags what was done, and tells the caller whether the panels are
// to be read again. The directory tree is optional (tests run without).
#pragma once

#include "fileops/file_op_types.h"
#include "fileops/file_op_ui.h"
#include "fileops/file_system.h"
#include "fileops/tree_notify.h"
#include "foundation/westring.h"

#include <chrono>
#include <functional>

class CPanel;
class CTree;

struct TFileCommandEnv {
    IFileSystem* fs = nullptr; // null: the real file system
    IFileOpUi* ui = nullptr;   // null: the dialog toolkit's questions
    // The tree F10 in the copy dialog picks from (asked for only then, as it
    // may have to be scanned first); empty: no tree to pick from.
    std::function<CTree*()> tree;
    ITreeNotify* treeNotify = nullptr;
    std::chrono::milliseconds progressQuiet{1000}; // before the progress window shows
};

// `target` is the other panel's directory, or empty when it cannot receive
// files; `preset` (Shift+F5, Shift+F6) replaces it as the field's text.
// Returns true when files may have changed.
bool RunCopyCommand(CPanel& source, const Westring& target, Operation op, const Westring* preset,
                    const TFileCommandEnv& env);
bool RunDeleteCommand(CPanel& panel, const TFileCommandEnv& env);
bool RunDeleteNamedCommand(CPanel& panel, const TFileCommandEnv& env);
// made: the new directory's name (for the cursor) when one was made.
bool RunMakeDirectoryCommand(CPanel& panel, const TFileCommandEnv& env, Westring& made);
