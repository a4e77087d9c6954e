// CCopyDlg: the dialog of the copy and move/rename commands. The prompt
// names what goes ("Copy 3 files to", "Move \"notes.txt\" to"); the field
// (with history) takes the destination; F10 or "F10-Tree" picks it from the
// directory tree and "Dir Hist" from the directory history, both returning
// to the dialog; a copy also chooses the "Overwrite" mode, and when links
// are among the entries, whether to copy what they point to.
#pragma once

#include "fileops/file_op_types.h"
#include "foundation/westring.h"

#include <functional>
#include <optional>

class CCopyDlg {
public:
    CCopyDlg(Operation op, Westring prompt, Westring destination, bool offerDereference);

    // Where F10 and "Dir Hist" get a directory from (the tree dialog and the
    // directory history pop-up in the program); nothing when cancelled.
    using TPicker = std::function<std::optional<Westring>()>;
    void SetPickers(TPicker tree, TPicker history) {
        m_pickTree = std::move(tree);
        m_pickHistory = std::move(history);
    }

    // True for OK (the values below hold the choice), false for Esc.
    bool Run();

    Westring destination;
    OverwriteMode overwrite = OverwriteMode::Ask;
    bool dereference = false;

private:
    Operation m_op;
    Westring m_prompt;
    bool m_offerDereference;
    TPicker m_pickTree;
    TPicker m_pickHistory;
};

// "Copy 3 files to" / "Move 1 file  to" / "Copy \"a.txt\" to".
Westring CopyPrompt(Operation op, int count, const Westring& singleName);
