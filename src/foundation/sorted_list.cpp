/*
 * Keeps a pointer array ordered by keys the subclass extracts and compares. Insert and the three
 * Find methods all go through one binary Search, which yields either a match or the insertion
 * point. Sort reorders the array in place by quicksort, and the owning variant calls FreeItem
 * before items leave.
 */
#include "foundation/sorted_list.h"

#include <utility>

// In unsorted mode the item is appended without a search, so later lookups see whatever order the
// appends made.
bool SortedObjectList::Insert(void* item) {
    if (m_unsorted) {
        Append(item);
        return true;
    }
    int index = 0;
    // With duplicates allowed, index is the equal item the search hit, and InsertAt places the new
    // item before it.
    if (Search(KeyOf(item), index) == 0 && !m_duplicates) return false;
    InsertAt(item, index);
    return true;
}

int SortedObjectList::Search(const void* key, int& index) const {
    int lo = 0;
    int hi = m_count - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = Compare(key, KeyOf(m_items[mid]));
        if (c < 0) {
            hi = mid - 1;
        } else if (c > 0) {
            lo = mid + 1;
        } else {
            index = mid;
            return 0;
        }
    }
    // Example: with keys 10, 20, 30 and key 25, the search narrows to lo = 2, the slot of 30;
    // FindAtOrAfter returns 30 and FindAtOrBefore steps back to 20.
    index = lo;
    return -1;
}

void* SortedObjectList::FindExact(const void* key) {
    int index = 0;
    if (Search(key, index) != 0) return nullptr;
    return Get(index);
}

void* SortedObjectList::FindAtOrAfter(const void* key) {
    int index = 0;
    Search(key, index);
    if (index >= m_count) return nullptr;
    return Get(index);
}

void* SortedObjectList::FindAtOrBefore(const void* key) {
    int index = 0;
    if (Search(key, index) != 0) --index; // the insertion point follows the last smaller item
    if (index < 0) return nullptr;
    return Get(index);
}

int SortedObjectList::CompareItems(int i, int j) const {
    return Compare(KeyOf(m_items[i]), KeyOf(m_items[j]));
}

void SortedObjectList::Sort() {
    QuickSort(0, m_count - 1);
}

void SortedObjectList::QuickSort(int lo, int hi) {
    // Recursion only on the smaller side keeps the stack at O(log n) even for
    // an adversarial order.
    while (lo < hi) {
        if (hi == lo + 1) {
            if (CompareItems(lo, hi) > 0) std::swap(m_items[lo], m_items[hi]);
            return;
        }
        // Moving the middle item to lo as the pivot keeps already sorted input from splitting
        // one-sided.
        std::swap(m_items[lo], m_items[lo + (hi - lo) / 2]);
        const void* pivot = KeyOf(m_items[lo]);
        int i = lo + 1;
        int j = hi;
        while (i <= j) {
            bool moved = false;
            if (Compare(KeyOf(m_items[i]), pivot) < 0) {
                ++i;
                moved = true;
            }
            if (Compare(KeyOf(m_items[j]), pivot) > 0) {
                --j;
                moved = true;
            }
            if (!moved) {
                std::swap(m_items[i], m_items[j]);
                ++i;
                --j;
            }
        }
        std::swap(m_items[lo], m_items[i - 1]);
        // Recursing into the smaller part and looping on the larger bounds the recursion depth.
        if (i - 2 - lo < hi - i) {
            QuickSort(lo, i - 2);
            lo = i;
        } else {
            QuickSort(i, hi);
            hi = i - 2;
        }
    }
}

void SortedCollection::DeleteCurrent() {
    if (m_current < 0 || m_current >= m_count) return;
    // Freed first, while the pointer is still stored.
    FreeItem(m_items[m_current]);
    Remove(m_current);
}

void SortedCollection::Clear() {
    for (int i = 0; i < m_count; ++i)
        FreeItem(m_items[i]);
    m_count = 0;
}
