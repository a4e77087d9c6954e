// Directory search: the names of one directory that match a simple mask ("?"
// one character, "*" any run, everything else exact, case counts), examined
// with lstat relative to the open directory and returned as `entry` records.
// The search flags are written with attribute bit values; only kSearchHidden,
// kSearchDirectories, kSearchNewEntries and kSearchDirsOnly have an effect.
// Invariant: between Start and Close the directory stream is open; without
// kSearchNewEntries the result is one record owned by the search and
// overwritten by every Next.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"

#include <cstdint>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

// Result codes besides 0 (a result) and errno values.
inline constexpr int kNoMoreNames = 0x40000001;
inline constexpr int kNoMedium = 0x40000002;

inline constexpr uint32_t kSearchHidden = kAttrHidden;
inline constexpr uint32_t kSearchDirectories = kAttrDirectory;
inline constexpr uint32_t kSearchNewEntries = 0x10000;
inline constexpr uint32_t kSearchDirsOnly = 0x20000;
// The masks callers use.
inline constexpr uint32_t kSearchEverything = 0x37;
inline constexpr uint32_t kSearchNoDirectories = 0x27;
inline constexpr uint32_t kSearchPanel = kSearchNewEntries | kSearchEverything;
inline constexpr uint32_t kSearchTree = kSearchDirsOnly | kSearchEverything;

// The simple matcher of directory searches.
[[nodiscard]] bool SimpleMaskMatch(const wchar_t* mask, const wchar_t* name) noexcept;

class CDirSearch {
public:
    explicit CDirSearch(const Westring& baseDir = Westring());
    ~CDirSearch();
    CDirSearch(const CDirSearch&) = delete;
    CDirSearch& operator=(const CDirSearch&) = delete;

    // `path` is a directory part (may be empty) followed by the mask. Returns
    // 0 with the first result, kNoMoreNames, or an errno value.
    [[nodiscard]] int Start(const Westring& path, uint32_t flags);
    [[nodiscard]] int Next();
    void Close() noexcept;

    // The current result: owned by the search unless kSearchNewEntries was
    // given, in which case TakeResult hands it over (and Result is then null).
    entry* Result() const noexcept { return m_result.get(); }
    [[nodiscard]] EntryPtr TakeResult() noexcept { return std::move(m_result); }
    int LastError() const noexcept { return m_lastError; }
    const Westring& Directory() const noexcept { return m_directory; }

private:
    bool Examine(const char* utf8Name);
    entry* PrepareResult(const wchar_t* name, int length);

    Westring m_base;
    Westring m_directory;
    Westring m_mask;
    Westring m_decoded;
    uint32_t m_flags = 0;
    DIR* m_dir = nullptr;
    int m_lastError = 0;
    int m_capacity = 0; // name capacity of the reused record
    EntryPtr m_result;
    uid_t m_uid;
    gid_t m_gid;
};

// The fields of e but its name from the lstat of a name in an open
// directory: a link gets kAttrLink and its target's fields (kAttrBrokenLink
// when it has none); hidden follows e's name; read-only follows the access
// rule for the process ids uid and gid.
void FillEntryFromStat(entry& e, const struct stat& linkStat, int dirFd, const char* utf8Name,
                       uid_t uid, gid_t gid);

// Looks one file up (mask kSearchEverything): 0 with the entry in `out`, or
// the search's error code.
[[nodiscard]] int FindFileEntry(const Westring& path, EntryPtr& out);
