// The directory tree as the panels see it: the IPanelTreeLink that answers
// directory sizes from the tree and merges every completed panel read into
// the tree of the local file system. The shell installs one of these.
// Directory sizes reach the panels only while switched on (Ctrl+Q); reads
// are merged into the tree either way.
#pragma once

#include "panels/panel_hooks.h"
#include "panels/tree.h"

class CTreeLink : public IPanelTreeLink {
public:
    explicit CTreeLink(CTreeSet& trees, TTreeKey key = {}) : m_trees(trees), m_key(key) {}

    int64_t DirectorySize(const Westring& path) override;
    void ShowSizes(bool on) noexcept { m_showSizes = on; }
    bool SizesShown() const noexcept { return m_showSizes; }
    void DirectoryRead(const Westring& directory, const FnStringCollection& subdirs,
                       uint64_t totalSize) override;

private:
    CTreeSet& m_trees;
    TTreeKey m_key;
    bool m_showSizes = false;
};
