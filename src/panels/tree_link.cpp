// Panel reads into the tree, tree sizes into the panels.
#include "panels/tree_link.h"

#include <climits>
#include <vector>

// Answers -1 while sizes are switched off, so the panels get no tree size; otherwise the tree for
// this link's key supplies it.
int64_t CTreeLink::DirectorySize(const Westring& path) {
    if (!m_showSizes) return -1;
    return m_trees.TreeFor(m_key)->DirectorySize(path);
}

void CTreeLink::DirectoryRead(const Westring& directory, const FnStringCollection& subdirs,
                              uint64_t totalSize) {
    std::vector<Westring> names;
    names.reserve(static_cast<size_t>(subdirs.Count()));
    for (int i = 0; i < subdirs.Count(); ++i)
        names.push_back(*subdirs.At(i));
    // Totals above INT64_MAX are clamped rather than cast, since a wrapped value would turn
    // negative and could read as -1, unknown.
    const int64_t size = totalSize > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(totalSize);
    (void)m_trees.TreeFor(m_key)->UpdateFromRead(directory, names, size);
}
