// Linking, ordering and walking of tree nodes.
#include "panels/tree_node.h"

#include <cwchar>
#include <vector>

// Ignoring case gives the main order; only on a tie does wcscmp decide. For example, "Foo" and
// "foo" tie first, then 'F' < 'f' puts "Foo" first, so only identical names compare equal.
int CompareTreeNames(const wchar_t* a, const wchar_t* b) noexcept {
    const int c = Westring::CompareIgnoreCase(a, b);
    return c != 0 ? c : std::wcscmp(a, b);
}

void FreeTreeSubtree(TTreeNode* node) noexcept {
    if (!node) return;
    // The caller keeps the siblings; only this node's part goes.
    node->next = nullptr;
    FreeTreeSiblings(node);
}

void FreeTreeSiblings(TTreeNode* first) noexcept {
    // Splice each node's children in front of the rest of the work, then free
    // the node: constant stack, every node visited once.
    TTreeNode* work = first;
    while (work) {
        TTreeNode* node = work;
        work = node->next;
        // Work list trace: for A with children A1, A2 and next sibling B, the list becomes A1, A2,
        // B, so A can be deleted at once and its children are still reached.
        if (TTreeNode* child = node->firstChild) {
            TTreeNode* last = child;
            while (last->next)
                last = last->next;
            last->next = work;
            work = child;
        }
        delete node;
    }
}

TTreeNode* FindTreeChild(const TTreeNode* parent, const wchar_t* name) noexcept {
    for (TTreeNode* c = parent->firstChild; c; c = c->next)
        if (std::wcscmp(c->name.Text(), name) == 0) return c;
    return nullptr;
}

TTreeNode* AddTreeChild(TTreeNode* parent, const Westring& name, bool expanded) {
    // A parent at depth 63 takes no children, so every depth stays encodable by the data file's
    // depth character.
    if (parent->depth >= kTreeMaxDepth) return nullptr;
    TTreeNode** link = &parent->firstChild;
    while (*link) {
        // The scan stops at the first name that sorts after the new one, leaving link at the slot
        // to fill. An equal name returns the existing child, so a name never appears twice among
        // siblings.
        const int c = CompareTreeNames((*link)->name.Text(), name.Text());
        if (c == 0) return *link;
        if (c > 0) break;
        link = &(*link)->next;
    }
    auto* node = new TTreeNode;
    node->name = name;
    node->parent = parent;
    node->depth = static_cast<int8_t>(parent->depth + 1);
    node->expanded = expanded ? 1 : 0;
    node->next = *link;
    *link = node;
    return node;
}

void RemoveTreeChild(TTreeNode* parent, TTreeNode* child) noexcept {
    for (TTreeNode** link = &parent->firstChild; *link; link = &(*link)->next) {
        if (*link == child) {
            *link = child->next;
            // Clearing next makes FreeTreeSiblings free only the child's subtree, not the siblings
            // that followed it.
            child->next = nullptr;
            FreeTreeSiblings(child);
            return;
        }
    }
}

TTreeNode* NextTreeNode(const TTreeNode* node, bool skipChildren) noexcept {
    if (!skipChildren && node->firstChild) return node->firstChild;
    // Climbs to the nearest ancestor that has a next sibling. This does not stop at any subtree
    // root, so the walk covers the rest of the whole tree; past the last node it reaches the root,
    // which has no sibling, and gives null.
    for (const TTreeNode* n = node; n; n = n->parent)
        if (n->next) return n->next;
    return nullptr;
}

Westring TreeNodePath(const TTreeNode* node) {
    // The root's path is its own name, "/".
    if (!node->parent) return node->name;
    // Collect the names upwards, then join them from the root down.
    int count = 0;
    for (const TTreeNode* n = node; n->parent; n = n->parent)
        ++count;
    std::vector<const TTreeNode*> chain(count);
    int i = count;
    for (const TTreeNode* n = node; n->parent; n = n->parent)
        chain[--i] = n;
    Westring path;
    for (const TTreeNode* n : chain) {
        // For bin under usr under the root, chain is [usr, bin] and the loop builds "/usr/bin".
        path.Append(L'/');
        path.Append(n->name);
    }
    return path;
}
