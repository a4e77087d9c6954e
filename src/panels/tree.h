// The cached directory tree of one file system (CTree) and the process-wide
// set of such trees (CTreeSet), one per key (drive character, volume number).
// A tree always has a root; it is filled from the tree data file on first
// use, kept up to date from panel reads and rebuilt by a scan. Flags: loaded
// (the file was consulted), modified (differs from the file), temporary
// (never saved). All of it belongs to the application thread.
#pragma once

#include "foundation/sorted_collection.h"
#include "foundation/westring.h"
#include "panels/tree_node.h"

#include <cstdint>
#include <vector>

struct TOptions;

// What the tree's long operations (reading the data file, the scan) take from
// the settings: a value filled once when the command starts, so an engine
// never reads or writes the process-wide options while it works.
struct TTreeSettings {
    bool expandAll = true; // ExpandedTrees: nodes below the top start expanded
    static TTreeSettings FromOptions(const TOptions& options);
};

struct TTreeKey {
    wchar_t drive = L'/';
    uint32_t volume = 0; // 0 for the local file system
};

class CTree {
public:
    explicit CTree(TTreeKey key);
    ~CTree();
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    const TTreeKey& Key() const noexcept { return m_key; }
    TTreeNode* Root() const noexcept { return m_root; }

    bool loaded = false;
    bool modified = false;
    bool temporary = false;

    // Drops every node and leaves a lone root "/" (depth 0, expanded).
    void Reset();
    // Takes over a root built elsewhere (the file reader, the scan).
    void ReplaceRoot(TTreeNode* root) noexcept;

    // The node of an absolute directory path ("/usr/lib", "/usr/lib/"), or
    // null. Names compare case-sensitively.
    TTreeNode* FindNode(const Westring& path) const;
    // The directory's size from the tree, -1 when unknown or absent.
    int64_t DirectorySize(const Westring& path) const;

    // After a panel read of `directory`: the node (made when missing, with
    // any missing ancestors) gets exactly the given subdirectory names as
    // children, keeping the subtrees of names it already had, and the total.
    // Returns the node, or null when the path is not absolute or too deep.
    TTreeNode* UpdateFromRead(const Westring& directory, const std::vector<Westring>& subdirs,
                              int64_t totalSize);

    // Expansion of a node; ExpandTo opens every ancestor so the node shows.
    static void Expand(TTreeNode* node) noexcept { node->expanded = 1; }
    static void Collapse(TTreeNode* node) noexcept { node->expanded = 0; }
    static void ExpandTo(TTreeNode* node) noexcept;

private:
    TTreeNode* EnsurePath(const Westring& path);
    void MergeChildren(TTreeNode* node, const std::vector<Westring>& subdirs);

    TTreeKey m_key;
    TTreeNode* m_root = nullptr;
};

class CTreeSet : public TSortedCollection<CTree, TTreeKey> {
public:
    // The tree of the key; made, and loaded from the tree data file, on first
    // use.
    CTree* TreeFor(TTreeKey key);

protected:
    const TTreeKey* KeyOf(CTree* item) const override { return &item->Key(); }
    int Compare(const TTreeKey* a, const TTreeKey* b) const override;
};

// The trees of the process.
CTreeSet& TreeSet();
