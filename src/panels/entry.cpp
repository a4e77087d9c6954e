/*
 * Creates, copies and frees entries whose name lives in the same heap block as the head.
 */
#include "panels/entry.h"

#include <cstring>
#include <cwchar>
#include <new>

namespace {

// For a name of length 3 the block is the head plus four wide characters, the fourth one for the
// terminator.
size_t BlockSize(int length) {
    return sizeof(entry) + (static_cast<size_t>(length) + 1) * sizeof(wchar_t);
}

} // namespace

// Blocks come from ::operator new, so delete hands them back to ::operator delete.
void entry::operator delete(void* block) noexcept {
    ::operator delete(block);
}

entry* NewEntry(const wchar_t* name, int length) {
    if (!name) name = L"";
    if (length < 0) length = static_cast<int>(wcslen(name));
    void* block = ::operator new(BlockSize(length));
    // Only the head is zeroed, because the copy and the terminator below fill the name area.
    std::memset(block, 0, sizeof(entry));
    entry* e = static_cast<entry*>(block);
    e->cached[0] = e->cached[1] = -1;
    e->nameLength = length;
    std::memcpy(e->name, name, static_cast<size_t>(length) * sizeof(wchar_t));
    e->name[length] = 0;
    return e;
}

entry* CloneEntry(const entry& e) {
    const size_t bytes = BlockSize(e.nameLength);
    void* block = ::operator new(bytes);
    // One copy takes the head and the name together, since the name sits inside the block.
    std::memcpy(block, &e, bytes);
    return static_cast<entry*>(block);
}

void FreeEntry(entry* e) noexcept {
    ::operator delete(static_cast<void*>(e));
}
