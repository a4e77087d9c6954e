/*
 * Keeps the cached directory tree in step when file operations remove or move directories. Each
 * path is looked up by its display name. A removal unlinks the node. A move adds a node under the
 * destination's parent, moves the children across, recomputes their depths and then unlinks the
 * old node. Both calls set the tree's modified flag.
 */
#include "fileops/tree_data_notify.h"

#include "fileops/byte_path.h"
#include "fileops/file_op_context.h"
#include "panels/tree.h"

void CTreeDataNotify::DirectoryRemoved(const std::string& path) {
    TTreeNode* node = m_tree.FindNode(DisplayName(path));
    // Paths not in the tree, and the root node, which has no parent, are left alone.
    if (!node || !node->parent) return;
    RemoveTreeChild(node->parent, node);
    m_tree.modified = true;
}

void CTreeDataNotify::DirectoryMoved(const std::string& from, const std::string& to) {
    TTreeNode* node = m_tree.FindNode(DisplayName(from));
    if (!node || !node->parent) return;
    TTreeNode* parent = m_tree.FindNode(DisplayName(DirOf(to)));
    const Westring name = DisplayName(NameOf(to));
    // When the new parent is missing or already has a child of that name, nothing is built; the
    // old node is still removed below.
    if (parent && !FindTreeChild(parent, name.Text())) {
        if (TTreeNode* moved = AddTreeChild(parent, name, node->expanded != 0)) {
            // The subtree changes parents; depths follow, and levels the
            // tree cannot hold are dropped.
            moved->firstChild = node->firstChild;
            moved->size = node->size;
            // The old node gives up its children, which are removed with it below, so the subtree
            // now hangs only under moved.
            node->firstChild = nullptr;
            for (TTreeNode* c = moved->firstChild; c; c = c->next)
                c->parent = moved;
            // Pre-order through the moved subtree only.
            TTreeNode* n = moved->firstChild;
            while (n) {
                // Each depth comes from the parent's: with moved at depth 2, its children become 3
                // and theirs become 4.
                n->depth = static_cast<int8_t>(n->parent->depth + 1);
                // A node at kTreeMaxDepth stays in the tree, but everything below it is freed.
                if (n->depth >= kTreeMaxDepth && n->firstChild) {
                    FreeTreeSiblings(n->firstChild);
                    n->firstChild = nullptr;
                }
                if (n->firstChild) {
                    n = n->firstChild;
                    continue;
                }
                // Climbs until a node has a next sibling or the walk is back at moved, so it never
                // leaves the moved subtree.
                while (n != moved && !n->next)
                    n = n->parent;
                n = n == moved ? nullptr : n->next;
            }
        }
    }
    RemoveTreeChild(node->parent, node);
    m_tree.modified = true;
}
