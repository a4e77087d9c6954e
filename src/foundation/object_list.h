// ObjectList: the untyped pointer array under every list of the program, and
// ObjectStore, the same array owning its items.
// Guarantees: the pointers are densely packed from index 0; the array starts
// with room for 10 and, when full, grows to capacity * 13 / 10 (10, 13, 16,
// 20, 26, ...); it never shrinks, not even on Clear or ForgetAll. A plain list
// never frees its items; a store frees each item exactly once through
// FreeItem, on DeleteCurrent, Clear and destruction. Out-of-range indexes give
// null and change nothing. The cursor (current) is -1 before the first item.
#pragma once

class ObjectList {
public:
    ObjectList();
    virtual ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    int Count() const noexcept { return m_count; }
    int Capacity() const noexcept { return m_capacity; }
    int CurrentIndex() const noexcept { return m_current; }

    // Item at i without touching the cursor; null when out of range.
    void* At(int i) const noexcept { return i >= 0 && i < m_count ? m_items[i] : nullptr; }
    // Moves the cursor to i, then as At.
    void* Get(int i) noexcept;
    void* First() noexcept;
    void* Next() noexcept;
    void* Prev() noexcept;
    void* Last() noexcept;
    void* Current() const noexcept { return At(m_current); }

    // Stores at the end; the cursor moves to the new item.
    void Append(void* item);
    // Stores at i (clamped to 0..count); the cursor moves there.
    void InsertAt(void* item, int i);
    // Take the pointer out without freeing it; null when out of range.
    void* Remove(int i) noexcept;
    void* RemoveCurrent() noexcept { return Remove(m_current); }
    // Puts item in the place of the one at i and returns that one (nothing
    // moves, nothing is freed); null and no change when out of range.
    void* ReplaceAt(int i, void* item) noexcept;
    // Removes up to n items from i; returns how many went. Nothing is freed.
    int RemoveRange(int i, int n) noexcept;
    // Count becomes 0; the items are not freed.
    void ForgetAll() noexcept { m_count = 0; }

protected:
    void GrowIfFull();

    int m_current = -1;
    int m_count = 0;
    void** m_items;
    int m_capacity;
};

// A store frees its items through FreeItem. A base destructor cannot reach
// an override any more, so every class that supplies FreeItem calls Clear()
// in its own destructor (the typed templates do); ~ObjectStore frees nothing.
class ObjectStore : public ObjectList {
public:
    ObjectStore() = default;
    ~ObjectStore() override = default;

    // Frees the current item, then removes it; nothing when out of range.
    void DeleteCurrent();
    // Frees every item from index 0 upward; the array stays allocated.
    void Clear();

protected:
    virtual void FreeItem(void* item) = 0;
};
