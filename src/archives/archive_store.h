// ArchiveEntryStore: the entries of one archive and the pool that holds
// them. Readers describe each member in a TArchiveMember (reused from member
// to member, so a long archive costs no allocation per member beyond the
// pool) and Add places it: NUL cuts the name, backslashes become "/", a
// leading "./" is taken off and remembered, a trailing "/" makes a
// directory, and names that climb or are absolute stay whole at the top.
// Sort orders the entries by path ("/" first) and name; Clear drops them all.
#pragma once

#include "archives/archive_entry.h"
#include "foundation/memory_pool.h"

#include <memory>
#include <string>
#include <vector>

struct TArchiveMember {
    std::wstring name; // the whole stored name, decoded
    std::wstring linkTarget;
    bool hasLink = false;
    bool convertBackslashes = true;
    uint64_t size = 0;
    uint64_t packedSize = 0;
    uint32_t attributes = 0;
    int64_t mtimeSec = 0;
    uint32_t mtimeNsec = 0;
    uint32_t owner = 0;
    uint32_t group = 0;
    uint32_t mode = 0;

    // Back to an empty member, keeping the strings' storage.
    void Reset();
};

class ArchiveEntryStore {
public:
    ArchiveEntryStore();

    // The placed entry, or null when the member named the top itself ("./").
    TArchiveEntry* Add(const TArchiveMember& member);
    void Sort();
    void Clear();

    int Count() const noexcept { return int(m_entries.size()); }
    const TArchiveEntry* At(int i) const noexcept { return m_entries[size_t(i)]; }
    const std::vector<TArchiveEntry*>& Entries() const noexcept { return m_entries; }

    // Pool storage, 8-byte aligned, for the directory index's own entries.
    TArchiveEntry* NewEntry();
    const wchar_t* Intern(std::wstring_view text);

private:
    std::unique_ptr<MemoryPool> m_pool;
    std::vector<TArchiveEntry*> m_entries;
    std::wstring m_scratch;
};

// Deeper or longer names are kept whole: no real tree needs them, and each
// level of a name is a directory of the index.
inline constexpr int kMaxPlacedDepth = 256;
inline constexpr size_t kMaxPlacedName = 16384;

// True when the "/"-separated name has an empty, "." or ".." component,
// starts with "/" or goes past the limits above: such a name is kept whole
// instead of being split.
bool IsUnsafeArchivePath(std::wstring_view name) noexcept;
