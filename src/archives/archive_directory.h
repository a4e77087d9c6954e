// CArchiveDirectoryIndex: the directories of an archive, built once from the
// sorted entry store so that moving between directories never reads the
// archive again. Every path of an entry makes a directory, and so does each
// of its ancestors: a directory the archive stores only through its
// members' paths gets an entry of its own (directory attribute, no mode, the
// time of its newest member). Entries with the same path are adjacent in the
// store, so a directory's own members are one range of it.
#pragma once

#include "archives/archive_store.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class CArchiveDirectoryIndex {
public:
    // The store must be sorted and must outlive the index; implied
    // directory entries are allocated from it.
    void Build(ArchiveEntryStore& store);
    void Clear();

    bool Exists(std::wstring_view dir) const noexcept;
    // The entries whose path equals dir (the directory's own entry, when
    // stored, first), empty for a directory the archive does not hold.
    std::span<const TArchiveEntry* const> EntriesIn(std::wstring_view dir) const noexcept;
    // What a panel shows in dir: its subdirectories (stored or implied)
    // and its other members. False when the archive holds no such directory.
    bool List(std::wstring_view dir, std::vector<const TArchiveEntry*>& out) const;
    int DirectoryCount() const noexcept { return int(m_dirs.size()); }

private:
    struct TDir {
        std::wstring_view path;
        int first = 0; // entries whose path is this one: [first, last)
        int last = 0;
        const TArchiveEntry* self = nullptr;
        int64_t newest = INT64_MIN;
        std::vector<int> children;
    };
    int Ensure(std::wstring_view path);

    std::vector<TDir> m_dirs;
    std::unordered_map<std::wstring_view, int> m_byPath;
    const TArchiveEntry* const* m_entries = nullptr;
};
