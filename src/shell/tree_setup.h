// The directory tree of the local file system during a file-manager run:
// taken from the process's tree set (which loads the tree data file on first
// use), linked to both panels so every read merges into it, and written back
// when the run ends. The link outlives no panel: the owner detaches it first.
#pragma once

#include "panels/tree_link.h"

class CTreeSetup {
public:
    CTreeSetup();
    CTreeSetup(const CTreeSetup&) = delete;
    CTreeSetup& operator=(const CTreeSetup&) = delete;

    IPanelTreeLink& Link() { return m_link; }
    // Writes the tree when it changed; 0 or the errno value of the failure.
    [[nodiscard]] int Save();

private:
    CTreeLink m_link;
};
