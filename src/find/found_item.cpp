/*
 * Builds the find results: MakeFoundItem turns a UTF-8 path and a filled entry into an item whose
 * entry name is the whole path, MakeUnexaminedItem does so knowing only the kind and the hidden
 * bit, and Examine fills in the rest from lstat the first time it is asked. DiskPath gives back
 * the bytes to hand to the file system.
 */
#include "find/found_item.h"

#include "foundation/westring.h"
#include "panels/dir_search.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string TFoundItem::DiskPath() const {
    // rawPath is set only for paths that do not convert back; all others are rebuilt from the
    // entry's wide name.
    if (!rawPath.empty() || !entry) return rawPath;
    const Estring utf8 = Westring(entry->name).ToUtf8();
    return std::string(utf8.Text(), static_cast<size_t>(utf8.Length()));
}

TFoundItem MakeFoundItem(const std::string& path, const entry& fields) {
    Westring wide;
    (void)wide.FromUtf8(path.c_str(), static_cast<int>(path.size()));
    // Names that do not survive the way back (bytes that are no UTF-8,
    // overlong forms) keep their bytes.
    const Estring back = wide.ToUtf8();
    const bool same = static_cast<size_t>(back.Length()) == path.size() &&
                      std::memcmp(back.Text(), path.data(), path.size()) == 0;
    TFoundItem item;
    item.entry.reset(NewEntry(wide.Text(), wide.Length()));
    entry& e = *item.entry;
    const int32_t length = e.nameLength;
    // Copies the fields that lie before nameLength, then puts back the new entry's own name length
    // and clears treeNode, so the item keeps its path as name and links to no tree.
    std::memcpy(static_cast<void*>(&e), &fields, offsetof(entry, nameLength));
    e.nameLength = length;
    e.treeNode = nullptr;
    if (!same) item.rawPath = path;
    return item;
}

namespace {
bool HiddenName(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // "/home/u/.profile" is hidden, while a last part of exactly ".." is not.
    return path.size() > start && path[start] == '.' &&
           path.compare(start, std::string::npos, "..") != 0;
}
} // namespace

TFoundItem MakeUnexaminedItem(const std::string& path, bool directory) {
    EntryPtr fields(NewEntry(L""));
    fields->attrib = static_cast<uint16_t>((directory ? kAttrDirectory : 0) |
                                           (HiddenName(path) ? kAttrHidden : 0));
    fields->mode = static_cast<uint16_t>(directory ? S_IFDIR : S_IFREG);
    TFoundItem item = MakeFoundItem(path, *fields);
    item.examined = false;
    return item;
}

void Examine(TFoundItem& item) {
    if (item.examined) return;
    // Marked before lstat, so a path that cannot be stat'ed is not tried again and keeps the kind
    // and hidden bit it was made with.
    item.examined = true;
    const std::string path = item.DiskPath();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    entry& e = *item.entry;
    FillEntryFromStat(e, st, AT_FDCWD, path.c_str(), geteuid(), getegid());
    // The hidden bit follows the last part of the path, not the path.
    e.attrib =
        static_cast<uint16_t>((e.attrib & ~kAttrHidden) | (HiddenName(path) ? kAttrHidden : 0));
}
