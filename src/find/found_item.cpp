#include "find/found_item.h"

#include "foundation/westring.h"

#include <cstring>

std::string TFoundItem::DiskPath() const {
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
    std::memcpy(static_cast<void*>(&e), &fields, offsetof(entry, nameLength));
    e.nameLength = length;
    e.treeNode = nullptr;
    if (!same) item.rawPath = path;
    return item;
}
