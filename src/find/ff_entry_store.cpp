/*
 * Holds file find results in two vectors. m_incoming takes results from the worker under the
 * mutex. m_items is read and changed by the program's thread, apart from Clear, which locks.
 * TakeNew moves the first vector onto the end of the second.
 */
#include "find/ff_entry_store.h"

#include <iterator>

void FFEntryStore::Add(TFoundItem item) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_incoming.push_back(std::move(item));
}

void FFEntryStore::Add(std::vector<TFoundItem>& batch) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The whole batch is moved in under one lock; the emptied batch is cleared after the lock
        // is released.
        m_incoming.insert(m_incoming.end(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
    }
    batch.clear();
}

size_t FFEntryStore::Pending() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_incoming.size();
}

size_t FFEntryStore::TakeNew() {
    std::vector<TFoundItem> arrived;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping under the lock keeps the lock held only briefly; the moves into m_items happen
        // after it is released.
        arrived.swap(m_incoming);
    }
    m_items.insert(m_items.end(), std::make_move_iterator(arrived.begin()),
                   std::make_move_iterator(arrived.end()));
    return arrived.size();
}

const TFoundItem& FFEntryStore::Examined(size_t index) {
    // Passes the stored item itself to Examine, then returns that same item.
    Examine(m_items[index]);
    return m_items[index];
}

void FFEntryStore::Remove(size_t index) {
    // An index out of range does nothing.
    if (index < m_items.size()) m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

void FFEntryStore::Clear() {
    // Locks for both vectors, although only m_incoming is shared with the worker.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_incoming.clear();
    m_items.clear();
}
