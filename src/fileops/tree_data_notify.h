// ITreeNotify over the cached directory tree: a removed directory leaves
// the tree with everything below it; a moved one takes its subtree to the
// new place (or, when that place is not in the tree or already known there,
// simply leaves the old one; panel reads fill in the rest).
#pragma once

#include "fileops/tree_notify.h"

class CTree;

class CTreeDataNotify : public ITreeNotify {
public:
    explicit CTreeDataNotify(CTree& tree) : m_tree(tree) {}
    void DirectoryRemoved(const std::string& path) override;
    void DirectoryMoved(const std::string& from, const std::string& to) override;

private:
    CTree& m_tree;
};
