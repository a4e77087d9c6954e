/*
 * Implements the pointer array: a malloc'ed block of m_capacity slots, of which the first m_count
 * are in use, shifted with memmove on insertion and removal. The cursor m_current is moved by Get,
 * First, Next, Prev, Last, Append and InsertAt, but not by Remove or RemoveRange. ObjectStore adds
 * freeing through the virtual FreeItem.
 */
#include "foundation/object_list.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int kInitialCapacity = 10;

void** AllocatePointers(int n) {
    return static_cast<void**>(std::malloc(sizeof(void*) * n));
}
} // namespace

ObjectList::ObjectList()
    : m_items(AllocatePointers(kInitialCapacity)), m_capacity(kInitialCapacity) {}

ObjectList::~ObjectList() {
    std::free(m_items);
}

void* ObjectList::Get(int i) noexcept {
    m_current = i;
    return At(i);
}

void* ObjectList::First() noexcept {
    m_current = -1;
    return Next();
}

void* ObjectList::Next() noexcept {
    // Next stops at m_count, one past the end: repeated calls keep returning null, and a Prev from
    // there returns the last item.
    if (m_current < m_count) ++m_current;
    return At(m_current);
}

void* ObjectList::Prev() noexcept {
    // Prev stops at -1, before the first item, so repeated calls keep returning null.
    if (m_current >= 0) --m_current;
    return At(m_current);
}

void* ObjectList::Last() noexcept {
    m_current = m_count - 1;
    return At(m_current);
}

void ObjectList::GrowIfFull() {
    if (m_count < m_capacity) return;
    // Capacity grows 10, 13, 16, 20, 26; the fallback keeps each step at least one slot.
    int grown = m_capacity * 13 / 10;
    if (grown <= m_capacity) grown = m_capacity + 1;
    // realloc lets a large array grow where it lies (the pages already
    // filled are moved, not copied and touched again).
    auto* items = static_cast<void**>(std::realloc(m_items, sizeof(void*) * grown));
    // Running out of memory aborts the process instead of leaving the list unchanged.
    if (!items) std::abort();
    m_items = items;
    m_capacity = grown;
}

void ObjectList::Append(void* item) {
    GrowIfFull();
    m_items[m_count] = item;
    m_current = m_count++;
}

void ObjectList::InsertAt(void* item, int i) {
    if (i < 0) i = 0;
    if (i > m_count) i = m_count;
    GrowIfFull();
    // Shifts the items from i onward up one slot to open the gap.
    std::memmove(m_items + i + 1, m_items + i, sizeof(void*) * (m_count - i));
    m_items[i] = item;
    m_current = i;
    ++m_count;
}

// The cursor is not adjusted, so afterwards it may name the following item or lie past the end.
void* ObjectList::Remove(int i) noexcept {
    if (i < 0 || i >= m_count) return nullptr;
    void* item = m_items[i];
    std::memmove(m_items + i, m_items + i + 1, sizeof(void*) * (m_count - i - 1));
    --m_count;
    return item;
}

void* ObjectList::ReplaceAt(int i, void* item) noexcept {
    if (i < 0 || i >= m_count) return nullptr;
    void* old = m_items[i];
    m_items[i] = item;
    return old;
}

int ObjectList::RemoveRange(int i, int n) noexcept {
    if (i < 0 || i >= m_count || n < 1) return 0;
    if (n > m_count - i) n = m_count - i;
    std::memmove(m_items + i, m_items + i + n, sizeof(void*) * (m_count - i - n));
    m_count -= n;
    return n;
}

void ObjectStore::DeleteCurrent() {
    // The item is freed before its pointer is removed; the cursor keeps its index, which now names
    // the following item.
    if (m_current < 0 || m_current >= m_count) return;
    FreeItem(m_items[m_current]);
    Remove(m_current);
}

void ObjectStore::Clear() {
    for (int i = 0; i < m_count; ++i)
        FreeItem(m_items[i]);
    // Only the count resets; the array and its capacity stay allocated.
    m_count = 0;
}
