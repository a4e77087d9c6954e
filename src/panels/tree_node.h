// One directory of the cached directory tree, and the operations on the
// linked structure: children are a singly linked sibling list kept in name
// order, every node knows its parent, and depth is always parent depth + 1
// (the root is 0). A node owns its children; freeing a subtree walks it
// iteratively so a deep tree cannot exhaust the stack. Depth never exceeds
// kTreeMaxDepth, the deepest level the tree data file can hold.
#pragma once

#include "foundation/westring.h"

#include <cstdint>

inline constexpr int kTreeMaxDepth = 63;

struct TTreeNode {
    Westring name; // the directory's own name; the root's is "/"
    TTreeNode* next = nullptr;
    TTreeNode* firstChild = nullptr;
    TTreeNode* parent = nullptr;
    int8_t depth = 0;
    int64_t size = -1; // total size of the files in it; -1 unknown
    uint8_t expanded = 0;
};

// Deletes the node and everything below it (not its next siblings).
void FreeTreeSubtree(TTreeNode* node) noexcept;
// Deletes a node, its children and all its next siblings.
void FreeTreeSiblings(TTreeNode* first) noexcept;

// The order of siblings: case ignored first, then exact code points.
int CompareTreeNames(const wchar_t* a, const wchar_t* b) noexcept;

// Case-sensitive child lookup by name; null when absent.
TTreeNode* FindTreeChild(const TTreeNode* parent, const wchar_t* name) noexcept;
// Adds a child in name order (case ignored first, then exact); returns the
// existing child when the name is already there, null when the parent is at
// the deepest level.
TTreeNode* AddTreeChild(TTreeNode* parent, const Westring& name, bool expanded);
// Unlinks the child from its parent and frees it with its subtree.
void RemoveTreeChild(TTreeNode* parent, TTreeNode* child) noexcept;

// The next node in pre-order (children first), or null after the last one.
// With skipChildren the children of node are passed over.
TTreeNode* NextTreeNode(const TTreeNode* node, bool skipChildren = false) noexcept;

// "/", "/usr", "/usr/bin": the names from the root down joined with "/".
Westring TreeNodePath(const TTreeNode* node);
