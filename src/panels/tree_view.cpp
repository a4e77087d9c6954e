// Flattening and searching the tree for display.
#include "panels/tree_view.h"

namespace {

// Only the first prefix.Length() characters of the name are compared; a prefix longer than the
// name never matches.
bool StartsWithIgnoreCase(const Westring& name, const Westring& prefix) {
    if (prefix.Length() > name.Length()) return false;
    return Westring::CompareIgnoreCase(name.Left(prefix.Length()).Text(), prefix.Text()) == 0;
}

} // namespace

std::vector<TTreeRow> FlattenTree(const TTreeNode* root) {
    std::vector<TTreeRow> rows;
    // maskAt[d] holds the mask of the latest row at depth d. In pre-order, when a row at depth d
    // is emitted, maskAt[d - 1] is its parent's mask.
    uint64_t maskAt[kTreeMaxDepth + 2] = {};
    for (const TTreeNode* n = root; n;) {
        const int d = n->depth;
        // Keeps bits 0..d-1 of the parent's mask; at depth 2 that is the parent's mask AND 0b11.
        const uint64_t inherited = d > 0 ? maskAt[d - 1] & ((uint64_t(1) << d) - 1) : 0;
        // The root's own next sibling is ignored, so flattening from a subtree root draws no line
        // for its siblings.
        const uint64_t mask = inherited | (n->next && n != root ? uint64_t(1) << d : 0);
        maskAt[d] = mask;
        rows.push_back({const_cast<TTreeNode*>(n), d, mask});
        // Nodes at depth 63 never get rows, even below an expanded parent.
        const bool descend = n->expanded && n->firstChild && d + 1 <= kTreeViewMaxDepth;
        // Walk on without leaving the root's subtree.
        if (descend) {
            n = n->firstChild;
            continue;
        }
        // Climbs until a node with a next sibling is found; reaching root ends the walk.
        while (n != root && !n->next)
            n = n->parent;
        n = n == root ? nullptr : n->next;
    }
    return rows;
}

std::vector<EntryPtr> FlattenTreeToEntries(const TTreeNode* root) {
    std::vector<EntryPtr> entries;
    for (const TTreeRow& row : FlattenTree(root)) {
        EntryPtr e(NewEntry(row.node->name.Text(), row.node->name.Length()));
        e->attrib = kAttrDirectory;
        e->groupKey = 0;
        e->sizeFromTree = static_cast<uint8_t>(row.depth);
        e->size = row.siblingMask;
        e->treeNode = row.node;
        entries.push_back(std::move(e));
    }
    return entries;
}

TTreeNode* FindTreeNodeByPrefix(TTreeNode* root, TTreeNode* from, const Westring& prefix) {
    TTreeNode* before = nullptr;
    bool reached = from == nullptr;
    // One pre-order pass: reached flips at from, and before remembers the first match seen
    // earlier, which serves as the wrap-around answer.
    for (TTreeNode* n = root; n; n = NextTreeNode(n)) {
        if (n == from) reached = true;
        if (!StartsWithIgnoreCase(n->name, prefix)) continue;
        if (reached) return n;
        if (!before) before = n;
    }
    return before;
}
