// Measuring directories for the tree with the panels' directory search.
#include "panels/dir_sizes.h"

#include "panels/dir_search.h"
#include "panels/subdirectory_names.h"

#include <climits>

namespace {

// Asking to stop costs a look at the key queue: not for every name.
constexpr int kStopCheckEvery = 256;

} // namespace

// Totals the plain files directly inside the directory, hidden ones included, and collects its
// subdirectory names; nothing below those subdirectories is read.
int MeasureDirectory(const Westring& directory, IPanelTreeLink& tree, ICancelCheck& cancel) {
    CDirSearch search;
    CSubdirectoryNames subdirs;
    uint64_t total = 0;
    int seen = 0;
    int rc = search.Start(directory.WithTrailingSlash() + L"*", kSearchEverything);
    for (; rc == 0; rc = search.Next()) {
        const entry& e = *search.Result();
        if (CountsInDirectoryTotal(e)) total += e.size;
        if (IsSubdirectoryName(e)) subdirs.Add(e.name);
        // Cancel is asked once every 256 names, and a stop returns before the tree hears of the
        // directory.
        if (++seen % kStopCheckEvery == 0 && cancel.Cancelled()) return -1;
    }
    // Any code other than kNoMoreNames, such as an errno from opendir, is a failed read and is
    // returned without a report.
    if (rc != kNoMoreNames) return rc;
    tree.DirectoryRead(directory, subdirs, total);
    return 0;
}

std::vector<Westring> UnknownSizeSubdirectories(const CPanel& panel, IPanelTreeLink& tree) {
    std::vector<Westring> paths;
    const Westring base = panel.Directory().WithTrailingSlash();
    for (int i = 0; i < panel.Count(); ++i) {
        const entry& e = *panel.At(i);
        if (!e.IsDirectory() || e.IsLink() || !IsSubdirectoryName(e)) continue;
        Westring path = base + e.name;
        // -1 is the tree's value for a size it does not know.
        if (tree.DirectorySize(path) == -1) paths.push_back(std::move(path));
    }
    return paths;
}
