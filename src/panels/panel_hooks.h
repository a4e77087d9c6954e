// What a panel needs from above without depending on it: a sink for messages
// to the user and for the progress of long reads (the shell connects these to
// the dialog toolkit), and the directory tree's knowledge of directory sizes
// plus the report of each completed read. The defaults do nothing, so panel
// code runs in tests without a screen.
#pragma once

#include "foundation/string_collection.h"
#include "foundation/westring.h"

#include <cstdint>

class IPanelEvents {
public:
    virtual ~IPanelEvents() = default;
    // An error for a message box (the system's error text).
    virtual void ShowMessage(const Westring& text) { (void)text; }
    // Called while a large directory is read; true asks to stop reading.
    virtual bool ReadProgress(int entriesSoFar) {
        (void)entriesSoFar;
        return false;
    }
    // Every read ends with this call (finished, failed or stopped), so a
    // progress display started by ReadProgress goes away with the read.
    virtual void ReadFinished() {}
};

class IPanelTreeLink {
public:
    virtual ~IPanelTreeLink() = default;
    // The size the tree knows for a directory, -1 when unknown or when
    // directory sizes from the tree are switched off.
    virtual int64_t DirectorySize(const Westring& path) = 0;
    // After a read: the directory's subdirectory names and the total size of
    // its files (filtered files included, symbolic links not).
    virtual void DirectoryRead(const Westring& directory, const FnStringCollection& subdirs,
                               uint64_t totalSize) = 0;
};

// The do-nothing sink used until the shell provides one.
IPanelEvents& SilentPanelEvents();
