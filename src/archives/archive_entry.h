// TArchiveEntry: one member of an archive as the archive model keeps it. All
// strings live in the archive's MemoryPool and die with it. `path` is the
// directory part ("/"-separated, no leading "./", no trailing "/", empty at
// the top); a directory entry carries its own full path there and an empty
// name. A member whose stored name climbs or is absolute ("../x", "/etc/x",
// "a//b") is kept whole as a name at the top level, so it is shown as stored
// and never becomes a path the panel could leave the archive through.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr uint64_t kUnknownSize = ~uint64_t(0);
inline constexpr uint32_t kArchiveAttrDirectory = 0x10;
inline constexpr uint32_t kArchiveAttrLink = 0x100;

struct TArchiveEntry {
    const wchar_t* path = L"";
    const wchar_t* name = L"";
    const wchar_t* linkTarget = nullptr; // null when the member is no link
    int32_t pathLength = 0;
    int32_t nameLength = 0;
    uint64_t size = 0; // unpacked; kUnknownSize when the format does not say
    uint64_t packedSize = 0;
    uint32_t attributes = 0; // kArchiveAttrDirectory, kArchiveAttrLink, PC bits
    int64_t mtimeSec = 0;
    uint32_t mtimeNsec = 0;
    bool dotSlash = false; // stored as "./name": given back that way to archivers
    uint32_t owner = 0;
    uint32_t group = 0;
    uint32_t mode = 0; // Unix permission and type bits, 0 when the format has none

    bool IsDirectory() const noexcept { return (attributes & kArchiveAttrDirectory) != 0; }
    bool IsLink() const noexcept { return (attributes & kArchiveAttrLink) != 0; }
    std::wstring_view Path() const noexcept { return {path, size_t(pathLength)}; }
    std::wstring_view Name() const noexcept { return {name, size_t(nameLength)}; }
    // The name a panel shows: the name, or for a directory entry the last
    // component of its path.
    std::wstring_view DisplayName() const noexcept;
};

// Path order of the entry store: character by character with "/" before
// every other character, then by name (ordinal). Negative, 0 or positive.
int CompareArchivePaths(std::wstring_view a, std::wstring_view b) noexcept;
bool ArchiveEntryLess(const TArchiveEntry* a, const TArchiveEntry* b) noexcept;
