// The file find walk: from the start directory through the tree (as far as
// the request lets it), every entry whose name and properties match the
// filter is a result; with a text, only regular files that hold it are.
// "." and ".." are skipped, hidden names unless the request shows them;
// directories that cannot be read are passed over. Symbolic links to
// directories are entered only when the request follows links, and never
// into a directory that is already open above (a link to an ancestor). The
// kernel's pseudo file systems (/proc, /sys and the like) are not entered
// from outside them. The walk runs on any thread: it draws nothing, hands
// results to a sink, and stops soon after `cancel` becomes true.
#pragma once

#include "find/find_request.h"
#include "find/found_item.h"
#include "panels/filter.h"

#include <atomic>
#include <cstdint>

class IFoundSink {
public:
    virtual ~IFoundSink() = default;
    virtual void Found(TFoundItem item) = 0;
    // Called at the end of each directory (a sink may pass results on in
    // batches).
    virtual void DirectoryDone() {}
};

struct TWalkStats {
    int64_t directories = 0; // directories read
    int64_t entries = 0;     // names seen
    int64_t unreadable = 0;  // directories that could not be read
    int64_t loops = 0;       // links not entered because they lead back up
};

// Walks the tree for `request` with the compiled `filter`. False when the
// walk was cancelled before its end.
bool WalkTree(const TFindRequest& request, const CFilter& filter, IFoundSink& sink,
              const std::atomic<bool>& cancel, TWalkStats* stats = nullptr);
