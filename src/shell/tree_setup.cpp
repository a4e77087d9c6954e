#include "shell/tree_setup.h"

#include "panels/tree_file.h"

CTreeSetup::CTreeSetup() : m_link(TreeSet()) {
    // Loads the tree data file now rather than in the middle of the first read.
    (void)TreeSet().TreeFor(TTreeKey{});
}

int CTreeSetup::Save() {
    CTree* tree = TreeSet().TreeFor(TTreeKey{});
    if (!tree || !tree->modified) return 0;
    return SaveTree(*tree, TreeDataPath());
}
