// Rebuilding a tree from the file system. The walk keeps a work list instead
// of recursing, so the depth of the directory structure never reaches the
// stack; it descends no deeper than the tree data file can record, and it
// does not follow symbolic links (a link to a directory becomes a leaf), so a
// link loop cannot make it run forever. Unreadable directories simply have
// no children.
#pragma once

#include "foundation/cancel.h"
#include "panels/tree.h"

#include <functional>

// Called after each directory with the running count.
using TTreeScanProgress = std::function<void(int directories)>;

enum class ScanResult { Complete, Cancelled };

// Replaces the tree's nodes by what is on disk below "/" (or below `top`
// when given, for tests and for a tree of a mounted file system). `cancel`
// is asked after each directory; a stop keeps the nodes found so far.
ScanResult ScanTree(CTree& tree, const TTreeSettings& settings, const TTreeScanProgress& progress,
                    ICancelCheck& cancel, const Estring& top = "/");
