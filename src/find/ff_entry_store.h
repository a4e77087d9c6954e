// FFEntryStore: the results of file find. The walk (on its worker thread)
// adds results under the store's lock; the dialog (on the program's
// thread) takes what arrived since it last looked into its own list, which
// only that thread touches, so drawing and the list keys never wait for
// the walk. The store owns its results; removing one frees it.
#pragma once

#include "find/found_item.h"

#include <cstddef>
#include <mutex>
#include <vector>

class FFEntryStore {
public:
    // Worker side: results arriving (under the lock).
    void Add(TFoundItem item);
    void Add(std::vector<TFoundItem>& batch); // moved out, batch left empty
    // Results added and not yet taken.
    size_t Pending() const;

    // Program side: moves what arrived into the list; returns how many.
    size_t TakeNew();
    size_t Count() const { return m_items.size(); }
    const TFoundItem& At(size_t index) const { return m_items[index]; }
    // The result with its properties read (see TFoundItem::examined).
    const TFoundItem& Examined(size_t index);
    void Remove(size_t index);
    // Both the list and what has not been taken yet.
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<TFoundItem> m_incoming;
    std::vector<TFoundItem> m_items;
};
