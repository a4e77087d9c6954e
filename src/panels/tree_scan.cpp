// The directory scan behind "Scanning directories".
#include "panels/tree_scan.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The subdirectory names of a directory, links to directories flagged.
struct TSubdir {
    Westring name;
    bool link;
};

// An unreadable directory leaves out empty, so its node simply gets no children.
void ReadSubdirs(const Estring& path, std::vector<TSubdir>& out) {
    out.clear();
    DIR* dir = ::opendir(path.Text());
    if (!dir) return;
    while (const dirent* d = ::readdir(dir)) {
        const char* n = d->d_name;
        if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
        unsigned char type = d->d_type;
        bool link = false;
        // DT_UNKNOWN needs lstat to learn the type. A link is then resolved with stat: a link to a
        // directory is kept and flagged, while a broken link or a link to a non-directory is
        // skipped.
        if (type == DT_UNKNOWN || type == DT_LNK) {
            const Estring full = path.WithTrailingSlash() + n;
            struct stat st {};
            if (type == DT_UNKNOWN) {
                // An entry that vanished between readdir and lstat is skipped.
                if (::lstat(full.Text(), &st) != 0) continue;
                if (S_ISLNK(st.st_mode))
                    type = DT_LNK;
                else if (S_ISDIR(st.st_mode))
                    type = DT_DIR;
            }
            if (type == DT_LNK) {
                if (::stat(full.Text(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
                link = true;
                type = DT_DIR;
            }
        }
        if (type != DT_DIR) continue;
        Westring name;
        name.FromUtf8(n);
        out.push_back({name, link});
    }
    ::closedir(dir);
}

} // namespace

ScanResult ScanTree(CTree& tree, const TTreeSettings& settings, const TTreeScanProgress& progress,
                    ICancelCheck& cancel, const Estring& top) {
    tree.Reset();
    tree.loaded = true;
    // Marking the tree loaded and modified lets SaveTree write the rebuilt tree later.
    tree.modified = true;
    const bool expand = settings.expandAll;
    const Estring base = top.WithoutTrailingSlash();
    // The work list is a stack. Children are pushed in reverse name order, so the first name is
    // popped next, and directories are read in pre-order by name.
    std::vector<TTreeNode*> work{tree.Root()};
    std::vector<TSubdir> subdirs;
    int count = 0;
    while (!work.empty()) {
        TTreeNode* node = work.back();
        work.pop_back();
        // The root is read as base + "/", and any other node as base plus its tree path; with top
        // "/mnt/x/", the node /usr reads "/mnt/x/usr".
        const Estring path = base + (node->parent ? TreeNodePath(node).ToUtf8() : Estring("/"));
        ReadSubdirs(path, subdirs);
        // Sorting here, then inserting in reverse at the front, leaves siblings in the same order
        // AddTreeChild keeps.
        std::sort(subdirs.begin(), subdirs.end(), [](const TSubdir& a, const TSubdir& b) {
            return CompareTreeNames(a.name.Text(), b.name.Text()) < 0;
        });
        // Adding in reverse order at the front keeps each insert O(1).
        for (auto it = subdirs.rbegin(); it != subdirs.rend(); ++it) {
            // At depth 63 the first pass breaks, so the node stays a leaf but is still counted
            // below.
            if (node->depth >= kTreeMaxDepth) break;
            auto* child = new TTreeNode;
            child->name = it->name;
            child->parent = node;
            child->depth = static_cast<int8_t>(node->depth + 1);
            child->expanded = expand ? 1 : 0;
            child->next = node->firstChild;
            node->firstChild = child;
            // A link to a directory becomes a leaf: it is never pushed, so it is never read.
            if (!it->link) work.push_back(child);
        }
        ++count;
        if (progress) progress(count);
        // A cancel leaves the nodes built so far in place, with the tree still marked loaded and
        // modified.
        if (cancel.Cancelled()) return ScanResult::Cancelled;
    }
    return ScanResult::Complete;
}
