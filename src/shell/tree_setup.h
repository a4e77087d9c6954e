// The directory tree of the running program: loaded from the tree data file
// on first use (scanned, with a progress window, when there is no file),
// linked to both panels so every read keeps it current, and written back at
// exit. One CTreeSetup lives as long as the main loop.
#pragma once

#include "panels/tree.h"
#include "panels/tree_link.h"

class CTreeSetup {
public:
    CTreeSetup();
    CTree& Tree() { return *m_tree; }
    CTreeLink& Link() { return m_link; }

private:
    CTree* m_tree = nullptr;
    CTreeLink m_link;
};
