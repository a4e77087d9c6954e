/*
 * Replace takes ownership of new entries, rebuilds the pointer array the view reads and the tag
 * totals from each entry's tag, then pulls the cursor and first visible index back into range.
 */
#include "panels/panel_listing.h"

#include <algorithm>

CEntryListing::CEntryListing(std::vector<EntryPtr> entries, std::wstring directory)
    : m_directory(std::move(directory)) {
    Replace(std::move(entries));
}

void CEntryListing::Replace(std::vector<EntryPtr> entries) {
    m_entries = std::move(entries);
    m_pointers.clear();
    m_totals = {};
    for (const EntryPtr& e : m_entries) {
        m_pointers.push_back(e.get());
        if (e->tagged) {
            ++m_totals.count;
            m_totals.size += e->size;
        }
    }
    const int n = EntryCount();
    m_cursor = std::clamp(m_cursor, 0, std::max(0, n - 1));
    m_first = std::clamp(m_first, 0, m_cursor);
}
