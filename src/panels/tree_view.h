// The flattened tree shown by the tree panel and the "Directory Tree"
// dialog: visible nodes in pre-order, children only below expanded nodes and
// never deeper than kTreeViewMaxDepth. Each row carries a bit mask for the
// connecting lines: bit d is set when the row's ancestor at depth d, or the
// row's node itself, has a next sibling. Also the search by typing.
#pragma once

#include "panels/entry.h"
#include "panels/tree.h"

#include <cstdint>
#include <vector>

inline constexpr int kTreeViewMaxDepth = 62;
inline constexpr int kTreeSearchMaxChars = 20;

struct TTreeRow {
    TTreeNode* node;
    int depth;
    uint64_t siblingMask;
};

std::vector<TTreeRow> FlattenTree(const TTreeNode* root);

// The same rows as panel entries: name, attributes 0x10, group key 0, the
// depth in sizeFromTree, the mask in size, the node in treeNode.
std::vector<EntryPtr> FlattenTreeToEntries(const TTreeNode* root);

// The first node in pre-order at or after `from` whose name begins with
// `prefix` (case ignored), else the first such node before it, else null.
// Hidden (collapsed) nodes are searched too; the caller expands the path.
TTreeNode* FindTreeNodeByPrefix(TTreeNode* root, TTreeNode* from, const Westring& prefix);
