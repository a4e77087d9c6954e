// The directory tree of the running program: the tree of the local file
// system from the tree data file, a link that both panels report their reads
// to (and ask for directory sizes while Ctrl+Q has them on), a scan with a
// small progress window the first time the tree is shown when there was no
// data file, and the save at exit. One CTreeSetup lives as long as the main
// loop; the tree itself lives in the process-wide tree set.
#pragma once

#include "console/console.h"
#include "panels/tree.h"
#include "panels/tree_link.h"

#include <functional>

class CTreeSetup {
public:
    explicit CTreeSetup(CConsole& console);

    CTreeLink& Link() { return m_link; }
    // The tree, loaded; when the data file did not exist the first call
    // scans the file system (Esc or Break stops the scan early).
    CTree& ShownTree();
    // Rebuilds the tree from the file system now and saves it. `top` and
    // `observe` (called after each directory with the count) are for tests.
    void Scan(const Estring& top = "/", const std::function<void(int)>& observe = {});
    // Writes the tree data file; a failure is shown as
    // "Error writing tree data file:" with the system's error text.
    void Save();

private:
    CTree& Tree();

    CConsole& m_console;
    CTreeLink m_link;
    bool m_checked = false;
};
