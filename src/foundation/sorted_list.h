// SortedObjectList: a pointer list kept in the order of its items' keys and
// searched by halving; SortedCollection: the same owning its items.
// Guarantees: after Insert the items are ordered by Compare(KeyOf(a), KeyOf(b))
// unless the unsorted flag is on (then Insert appends and the Find operations
// mean nothing). With duplicates refused (the default) Insert leaves the list
// unchanged and returns false for a key already present; with duplicates
// allowed the new item goes before the equal item the search landed on.
// Growth and ownership are those of ObjectList / ObjectStore; a class that
// supplies FreeItem calls Clear() in its own destructor.
#pragma once

#include "foundation/object_list.h"

enum class Duplicates { Refuse, Allow };
enum class Ordering { Sorted, Unsorted };

class SortedObjectList : public ObjectList {
public:
    SortedObjectList() = default;
    ~SortedObjectList() override = default;

    void SetDuplicates(Duplicates d) noexcept { m_duplicates = d == Duplicates::Allow; }
    void SetOrdering(Ordering o) noexcept { m_unsorted = o == Ordering::Unsorted; }
    bool AllowsDuplicates() const noexcept { return m_duplicates; }
    bool IsUnsorted() const noexcept { return m_unsorted; }

    // True when stored, false when refused as a duplicate.
    bool Insert(void* item);
    // 0 with index = a matching item, or -1 with index = the insertion point.
    int Search(const void* key, int& index) const;
    // The matching item (cursor moved to it) or null.
    void* FindExact(const void* key);
    // The match, else the first greater item; null past the last item.
    void* FindAtOrAfter(const void* key);
    // The match, else the last smaller item; null before the first item.
    void* FindAtOrBefore(const void* key);
    // Re-orders everything (after the comparison rule changed); not stable.
    void Sort();

protected:
    virtual const void* KeyOf(void* item) const = 0;
    // Negative, zero or positive, as strcmp.
    virtual int Compare(const void* key1, const void* key2) const = 0;

private:
    void QuickSort(int lo, int hi);
    int CompareItems(int i, int j) const;

    bool m_duplicates = false;
    bool m_unsorted = false;
};

class SortedCollection : public SortedObjectList {
public:
    SortedCollection() = default;
    ~SortedCollection() override = default;

    // Frees the current item, then removes it; nothing when out of range.
    void DeleteCurrent();
    // Frees every item from index 0 upward; the array stays allocated.
    void Clear();

protected:
    virtual void FreeItem(void* item) = 0;
};
