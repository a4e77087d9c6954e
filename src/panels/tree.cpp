// Tree lookup, merging of panel reads, and the set of trees.
#include "panels/tree.h"

#include "foundation/options.h"
#include "panels/tree_file.h"

#include <algorithm>
#include <cwchar>

namespace {

// A fresh root is named "/" and expanded; every CTree starts with one.
TTreeNode* NewRoot() {
    auto* root = new TTreeNode;
    root->name = L"/";
    root->expanded = 1;
    return root;
}

// Splits an absolute path into its names; false for a relative path.
bool SplitPath(const Westring& path, std::vector<Westring>& names) {
    // Empty names from doubled or trailing slashes are skipped: "/usr//lib/" gives "usr" and
    // "lib", and "/" gives no names, which callers take as the root.
    if (path.At(0) != L'/') return false;
    int start = 1;
    const int n = path.Length();
    for (int i = 1; i <= n; ++i) {
        if (i == n || path.At(i) == L'/') {
            if (i > start) names.push_back(path.Mid(start, i - start));
            start = i + 1;
        }
    }
    return true;
}

} // namespace

void CTree::MergeChildren(TTreeNode* node, const std::vector<Westring>& subdirs) {
    std::vector<const Westring*> names;
    names.reserve(subdirs.size());
    for (const Westring& s : subdirs) {
        const wchar_t* t = s.Text();
        // Empty names, names containing '/', "." and ".." are dropped before merging.
        if (s.IsEmpty() || s.Find(L'/') >= 0 || std::wcscmp(t, L".") == 0 ||
            std::wcscmp(t, L"..") == 0)
            continue;
        names.push_back(&s);
    }
    std::sort(names.begin(), names.end(), [](const Westring* a, const Westring* b) {
        return CompareTreeNames(a->Text(), b->Text()) < 0;
    });
    // unique removes only neighbours, so this relies on the sort placing identical names side by
    // side.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const Westring* a, const Westring* b) {
                                return std::wcscmp(a->Text(), b->Text()) == 0;
                            }),
                names.end());
    // At the depth limit the node keeps no children, so the merge below frees any it had.
    if (node->depth >= kTreeMaxDepth) names.clear();
    // Both sides are in sibling order: one merge pass keeps the subtrees of
    // names that stay, frees the vanished ones and links in the new ones.
    const bool expand = Options().ExpandedTrees;
    TTreeNode* old = node->firstChild;
    // link always points at the pointer that should hold the next kept child, so the sibling chain
    // is rebuilt in order in the same pass.
    TTreeNode** link = &node->firstChild;
    size_t i = 0;
    // If c < 0, the old child is missing from the new list and its subtree is freed. If c == 0,
    // the child stays with its subtree. If c > 0, a new node is linked in. Old a, c against new b,
    // c frees a, adds b and keeps c. Only additions and removals set modified.
    while (old || i < names.size()) {
        const int c = !old                ? 1
                      : i == names.size() ? -1
                                          : CompareTreeNames(old->name.Text(), names[i]->Text());
        if (c < 0) {
            TTreeNode* gone = old;
            old = old->next;
            FreeTreeSubtree(gone);
            modified = true;
            continue;
        }
        TTreeNode* keep;
        if (c == 0) {
            keep = old;
            old = old->next;
            ++i;
        } else {
            keep = new TTreeNode;
            keep->name = *names[i++];
            keep->parent = node;
            keep->depth = static_cast<int8_t>(node->depth + 1);
            keep->expanded = expand ? 1 : 0;
            modified = true;
        }
        *link = keep;
        link = &keep->next;
    }
    *link = nullptr;
}

// The root exists from construction, so Root() is never null.
CTree::CTree(TTreeKey key) : m_key(key), m_root(NewRoot()) {}

CTree::~CTree() {
    FreeTreeSiblings(m_root);
}

void CTree::Reset() {
    ReplaceRoot(NewRoot());
}

void CTree::ReplaceRoot(TTreeNode* root) noexcept {
    // Freeing the current root when it is handed in again would leave m_root dangling.
    if (root == m_root) return;
    FreeTreeSiblings(m_root);
    m_root = root;
}

TTreeNode* CTree::FindNode(const Westring& path) const {
    std::vector<Westring> names;
    if (!SplitPath(path, names)) return nullptr;
    TTreeNode* node = m_root;
    for (const Westring& name : names) {
        // Each name must match a child of the previous node, and the first miss gives null; "/"
        // has no names and returns the root.
        node = FindTreeChild(node, name.Text());
        if (!node) return nullptr;
    }
    return node;
}

TTreeSettings TTreeSettings::FromOptions(const TOptions& options) {
    TTreeSettings settings;
    settings.expandAll = options.ExpandedTrees;
    return settings;
}

int64_t CTree::DirectorySize(const Westring& path) const {
    const TTreeNode* node = FindNode(path);
    return node ? node->size : -1;
}

// Missing ancestors are added one by one. If AddTreeChild refuses one, null is returned, but the
// ancestors already added stay, with modified set.
TTreeNode* CTree::EnsurePath(const Westring& path) {
    std::vector<Westring> names;
    if (!SplitPath(path, names)) return nullptr;
    TTreeNode* node = m_root;
    for (const Westring& name : names) {
        TTreeNode* child = FindTreeChild(node, name.Text());
        if (!child) {
            child = AddTreeChild(node, name, Options().ExpandedTrees);
            if (!child) return nullptr;
            modified = true;
        }
        node = child;
    }
    return node;
}

TTreeNode* CTree::UpdateFromRead(const Westring& directory, const std::vector<Westring>& subdirs,
                                 int64_t totalSize) {
    TTreeNode* node = EnsurePath(directory);
    if (!node) return nullptr;
    MergeChildren(node, subdirs);
    // Sizes are not part of the file, so they do not make it dirty.
    node->size = totalSize;
    return node;
}

void CTree::ExpandTo(TTreeNode* node) noexcept {
    // Only ancestors are opened; the node's own expanded flag is left as it is.
    for (TTreeNode* n = node->parent; n; n = n->parent)
        n->expanded = 1;
}

int CTreeSet::Compare(const TTreeKey* a, const TTreeKey* b) const {
    // Keys order by drive, then volume, and are equal only when both match, so each pair has its
    // own tree.
    if (a->drive != b->drive) return a->drive < b->drive ? -1 : 1;
    if (a->volume != b->volume) return a->volume < b->volume ? -1 : 1;
    return 0;
}

CTree* CTreeSet::TreeFor(TTreeKey key) {
    // A new tree is loaded before it is inserted. LoadTree marks it loaded even when the file
    // cannot be opened, which leaves the lone root.
    if (CTree* tree = FindExact(&key)) return tree;
    auto* tree = new CTree(key);
    LoadTree(*tree, TreeDataPath());
    Insert(tree);
    return tree;
}

CTreeSet& TreeSet() {
    // Built on the first call and kept for the rest of the process.
    static CTreeSet set;
    return set;
}
