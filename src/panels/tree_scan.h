// Rebuilding a tree from the file system. The walk keeps a work list instead
// of recursing, so the depth of the directory structure never reaches the
// stack; it descends no deeper than the tree data file can record, and it
// does not follow symbolic links (a link to a directory becomes a leaf), so a
// link loop cannot make it run forever. Unreadable directories simply have
// no children.
#pragma once

#include "panels/tree.h"

#include <functional>

// Called after each directory with the running count; false cancels the
// scan (the nodes found so far stay).
using TTreeScanProgress = std::function<bool(int directories)>;

enum class ScanResult { Complete, Cancelled };

// Replaces the tree's nodes by what is on disk below "/" (or below `top`
// when given, for tests and for a tree of a mounted file system).
ScanResult ScanTree(CTree& tree, const TTreeScanProgress& progress, const Estring& top = "/");
