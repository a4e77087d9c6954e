// `entry`: one directory entry as panels, find, archives and file operations
// share it. Head and name live in one heap block made by NewEntry and freed by
// FreeEntry (or `delete`, which the class routes to the same release), so an
// entry never owns anything else. The name is NUL-terminated wide text with
// its length cached in nameLength. Seconds are 64-bit and owner/group ids are
// kept whole so that neither dates after 2038 nor large ids are mangled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Attribute bits (the low ones follow the classic PC attributes).
inline constexpr uint16_t kAttrReadOnly = 0x0001;
inline constexpr uint16_t kAttrHidden = 0x0002;
inline constexpr uint16_t kAttrSystem = 0x0004;
inline constexpr uint16_t kAttrDirectory = 0x0010;
inline constexpr uint16_t kAttrArchive = 0x0020;
inline constexpr uint16_t kAttrLink = 0x0100;
inline constexpr uint16_t kAttrBrokenLink = 0x0200;

// Sort group keys: ".." first, then directories, hidden files, other files.
inline constexpr char kGroupParent = '1';
inline constexpr char kGroupDirectory = 'A';
inline constexpr char kGroupHidden = 'B';
inline constexpr char kGroupFile = 'C';

struct entry {
    uint64_t size;
    uint16_t attrib;
    uint16_t mode; // st_mode: permission and type bits
    uint32_t owner;
    uint32_t group;
    uint32_t mtimeNsec;
    int64_t mtimeSec;
    uint8_t tagged;
    uint8_t mark;         // second mark, carried over a re-read with the tag
    uint8_t sizeFromTree; // 1 when a directory's size came from the tree
    char groupKey;
    int32_t cached[2]; // -1 when made
    void* treeNode;    // the tree node shown in the flattened tree view
    int32_t nameLength;
    wchar_t name[]; // stored inside the block

    bool IsDirectory() const noexcept { return (attrib & kAttrDirectory) != 0; }
    bool IsLink() const noexcept { return (attrib & kAttrLink) != 0; }
    bool IsParent() const noexcept { return name[0] == L'.' && name[1] == L'.' && !name[2]; }

    // Lets owning containers use `delete` on an entry.
    static void operator delete(void* block) noexcept;
};

// A zeroed entry (cached values -1) holding a copy of the name; length < 0
// means NUL-terminated.
[[nodiscard]] entry* NewEntry(const wchar_t* name, int length = -1);
// A copy of e (head and name) in a block of its own.
[[nodiscard]] entry* CloneEntry(const entry& e);
void FreeEntry(entry* e) noexcept;

struct EntryDeleter {
    void operator()(entry* e) const noexcept { FreeEntry(e); }
};
using EntryPtr = std::unique_ptr<entry, EntryDeleter>;
