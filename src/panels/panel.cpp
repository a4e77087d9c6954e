/*
 * Holds a panel's entries, its cursor and scroll position, its sort mode and filter, and two
 * caches keyed by text: remembered positions and link targets. Entries are raw pointers that
 * Append grows and FreeEntries releases. Sort reorders them, and PlaceCursor then returns the
 * cursor to a name. KeepCursorVisible adjusts the first visible row after each cursor move.
 */
#include "panels/panel.h"

#include "foundation/options.h"
#include "panels/local_source.h"
#include "panels/sort.h"

#include <cstring>
#include <cwchar>

IPanelEvents& SilentPanelEvents() {
    // A shared do-nothing event receiver, so m_events is never null.
    static IPanelEvents silent;
    return silent;
}

// Exact, case-sensitive comparison of the keys.
int CPanelPositions::Compare(const Westring* a, const Westring* b) const {
    return wcscmp(a->Text(), b->Text());
}

int CLinkTargetCache::Compare(const Westring* a, const Westring* b) const {
    return wcscmp(a->Text(), b->Text());
}

CPanel::CPanel(PanelSide side)
    : m_side(side), m_events(&SilentPanelEvents()), m_location{LocalDirectories(), Westring()} {
    // Sort mode, style and filter come from the options for this side; the filter's compile result
    // is ignored here.
    m_sortMode = side == PanelSide::Left ? Options().LeftSort : Options().RightSort;
    m_style = side == PanelSide::Left ? Options().LeftStyle : Options().RightStyle;
    (void)SetFilter(side == PanelSide::Left ? Options().LeftFilter : Options().RightFilter);
}

CPanel::~CPanel() {
    FreeEntries();
}

void CPanel::SetEvents(IPanelEvents* events) noexcept {
    m_events = events ? events : &SilentPanelEvents();
}

void CPanel::Append(entry* e) {
    if (m_count == m_capacity) {
        // Doubles from 64 (64, 128, 256, ...) and copies the existing pointers over; the entries
        // themselves stay where they are.
        const int capacity = m_capacity ? m_capacity * 2 : 64;
        std::unique_ptr<entry*[]> grown(new entry*[static_cast<size_t>(capacity)]);
        if (m_count)
            std::memcpy(grown.get(), m_entries.get(),
                        sizeof(entry*) * static_cast<size_t>(m_count));
        m_entries = std::move(grown);
        m_capacity = capacity;
    }
    m_entries[m_count++] = e;
}

void CPanel::FreeEntries() noexcept {
    // Frees each entry but keeps the array, so the next read reuses its capacity.
    for (int i = 0; i < m_count; ++i)
        FreeEntry(m_entries[i]);
    m_count = 0;
}

void CPanel::Sort() {
    SortEntries(m_entries.get(), m_count, m_sortMode,
                Options().NaturalSort ? NameOrder::Natural : NameOrder::Plain);
}

void CPanel::SetSortMode(int mode) {
    // An out-of-range mode falls back to kSortName, and the mode is written back to this side's
    // options. A tree-style panel only stores the mode.
    if (mode < kSortName || mode > kSortReverseUnsorted) mode = kSortName;
    m_sortMode = mode;
    (m_side == PanelSide::Left ? Options().LeftSort : Options().RightSort) = mode;
    if (m_style == kStyleTree) return;
    const entry* current = At(m_cursor);
    const Westring name = current ? Westring(current->name) : Westring();
    // Unsorted modes need the listing's own order, so the panel rereads instead of sorting.
    if (IsUnsortedMode(mode)) {
        (void)Reread(); // keeps the cursor on its name itself
        return;
    }
    Sort();
    PlaceCursor(name, m_cursor);
}

bool CPanel::SetFilter(const Westring& expression) {
    return m_filter.Compile(expression);
}

const Westring& CPanel::LinkTarget(const Westring& path) {
    // Cached by full path on first use, empty targets included, so later changes to the link are
    // not seen through this cache.
    if (TLinkTargetCacheEntry* hit = m_linkTargets.FindExact(&path)) return hit->target;
    auto* item = new TLinkTargetCacheEntry{path, Source().LinkTarget(path)};
    m_linkTargets.Insert(item);
    return item->target;
}

int CPanel::IndexOf(const wchar_t* name) const noexcept {
    for (int i = 0; i < m_count; ++i)
        if (wcscmp(m_entries[i]->name, name) == 0) return i;
    return -1;
}

void CPanel::SetCursor(int index) noexcept {
    // An out-of-range index puts the cursor on the first entry.
    m_cursor = index < 0 || index >= m_count ? 0 : index;
    KeepCursorVisible();
}

void CPanel::PlaceCursor(const Westring& name, int oldCursor) {
    const int found = name.IsEmpty() ? -1 : IndexOf(name);
    // Falls back to the old index when the name is gone, or to 0 when that index is out of range
    // too. After 10 entries shrink to 8, a lost name with old cursor 9 goes to 0.
    m_cursor = found >= 0 ? found : (oldCursor >= m_count || oldCursor < 0 ? 0 : oldCursor);
    KeepCursorVisible();
}

void CPanel::KeepCursorVisible() noexcept {
    // Scrolls as little as needed: with first 0, 20 visible rows and cursor 25, first becomes 6.
    // With no known row count, only the upward case applies.
    if (m_first > m_cursor) m_first = m_cursor;
    if (m_visibleRows > 0 && m_cursor >= m_first + m_visibleRows)
        m_first = m_cursor - m_visibleRows + 1;
    if (m_first < 0) m_first = 0;
}

// Positions are kept by title, which tells places in different sources apart.
void CPanel::RememberPosition() {
    if (Directory().IsEmpty()) return;
    const entry* current = At(m_cursor);
    const Westring name = current ? Westring(current->name) : Westring();
    const Westring key = Source().Title(Directory());
    // Updates the entry for this title in place or inserts a new one, so each title keeps at most
    // one position.
    if (TPanelPosition* known = m_positions.FindExact(&key)) {
        known->firstVisible = m_first;
        known->cursorName = name;
        return;
    }
    m_positions.Insert(new TPanelPosition{key, m_first, name});
}
