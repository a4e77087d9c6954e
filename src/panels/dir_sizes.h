// Directory sizes for the tree: which search results add to a directory's
// total and which name its subdirectories (the rules a panel read and a size
// count share), measuring one directory the way a panel read totals it, and
// the subdirectories of a panel whose size the tree does not know yet.
// A measured directory is reported to the tree link exactly like a finished
// panel read; a stopped or failed one is not reported, so the tree never
// holds a partial total.
#pragma once

#include "foundation/cancel.h"
#include "foundation/westring.h"
#include "panels/entry.h"
#include "panels/panel.h"
#include "panels/panel_hooks.h"

#include <functional>
#include <vector>

// Files count with their size; directories and symbolic links do not.
[[nodiscard]] inline bool CountsInDirectoryTotal(const entry& e) noexcept {
    return !e.IsDirectory() && !e.IsLink();
}
// Every directory but "." and ".." (links to directories too) is a
// subdirectory name for the tree.
[[nodiscard]] inline bool IsSubdirectoryName(const entry& e) noexcept {
    const bool dot = e.name[0] == L'.' && e.name[1] == 0;
    return e.IsDirectory() && !dot && !e.IsParent();
}

// Reads `directory` (absolute) and hands its subdirectory names and total to
// `tree`. `cancel` is asked now and then; a stop abandons the directory.
// Returns 0 when measured, -1 when stopped, or the errno value of the failed
// read.
[[nodiscard]] int MeasureDirectory(const Westring& directory, IPanelTreeLink& tree,
                                   ICancelCheck& cancel = NeverCancel());

// The full paths of the panel's subdirectory entries whose size the tree
// does not know (-1), in panel order. ".." and links to directories are left
// out: a link is a leaf of the tree, and measuring through it would describe
// the target under the link's name.
[[nodiscard]] std::vector<Westring> UnknownSizeSubdirectories(const CPanel& panel,
                                                              IPanelTreeLink& tree);
