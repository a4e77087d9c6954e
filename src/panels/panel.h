// CPanel: the state one file panel keeps (its location: a listing source and
// a directory inside it; the entries it owns,
// cursor and first visible entry, tag totals, read error, quick-search text,
// filter, sort mode, display style, file-system type and label, link target
// cache, subdirectory names, remembered positions) and the re-read that
// refills it through the source. No drawing happens here. A new panel shows
// the local file system.
// Invariants: m_entries[0..m_count) are owned entries, m_count <= m_capacity,
// the capacity doubles when full; 0 <= cursor < count whenever count > 0;
// the tagged count and size describe exactly the entries whose tag is set
// after every re-read.
#pragma once

#include "foundation/sorted_collection.h"
#include "foundation/string_collection.h"
#include "foundation/westring.h"
#include "panels/entry.h"
#include "panels/filter.h"
#include "panels/listing_source.h"
#include "panels/panel_hooks.h"
#include "panels/subdirectory_names.h"

#include <cstdint>
#include <memory>

enum class PanelSide { Left, Right };

struct TPanelPosition {
    Westring path;
    int firstVisible = 0;
    Westring cursorName;
};

class CPanelPositions : public TSortedCollection<TPanelPosition, Westring> {
protected:
    const Westring* KeyOf(TPanelPosition* item) const override { return &item->path; }
    int Compare(const Westring* a, const Westring* b) const override;
};

struct TLinkTargetCacheEntry {
    Westring path;
    Westring target;
};

class CLinkTargetCache : public TSortedCollection<TLinkTargetCacheEntry, Westring> {
protected:
    const Westring* KeyOf(TLinkTargetCacheEntry* item) const override { return &item->path; }
    int Compare(const Westring* a, const Westring* b) const override;
};

class CPanel {
public:
    explicit CPanel(PanelSide side = PanelSide::Left);
    ~CPanel();
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    void SetEvents(IPanelEvents* events) noexcept;
    void SetTreeLink(IPanelTreeLink* tree) noexcept { m_tree = tree; }

    // Reads `where` (the panel may end up in a parent directory inside the
    // same source, see Location()). Returns the read error kept for the
    // status line: 0, or an errno value / kNoMedium that was not answered by
    // going up. Tags and the cursor survive when the panel ends up where it
    // was.
    int Reread(const TLocation& where);
    // A directory of the source shown now.
    int Reread(const Westring& path) { return Reread(TLocation{m_location.source, path}); }
    int Reread() { return Reread(m_location); }

    // Stores the mode here and in the side's setting and re-orders (the
    // unsorted modes re-read to get the reading order back).
    void SetSortMode(int mode);
    void Sort();
    int SortMode() const noexcept { return m_sortMode; }

    // The filter for files; an expression with an error is kept as text but
    // filters nothing. Returns whether it compiled.
    bool SetFilter(const Westring& expression);
    const CFilter& Filter() const noexcept { return m_filter; }

    // The target text of a symbolic link (full path inside the source),
    // cached until the next re-read; empty when it cannot be read.
    const Westring& LinkTarget(const Westring& path);

    // Entries.
    int Count() const noexcept { return m_count; }
    entry* At(int i) const noexcept { return i >= 0 && i < m_count ? m_entries[i] : nullptr; }
    entry** Entries() noexcept { return m_entries.get(); }
    int IndexOf(const wchar_t* name) const noexcept;

    // Cursor and scrolling; the view tells how many entries fit.
    int Cursor() const noexcept { return m_cursor; }
    void SetCursor(int index) noexcept;
    int FirstVisible() const noexcept { return m_first; }
    void SetFirstVisible(int index) noexcept { m_first = index < 0 ? 0 : index; }
    void SetVisibleRows(int rows) noexcept { m_visibleRows = rows; }
    int VisibleRows() const noexcept { return m_visibleRows; }

    // Tag totals, kept by the tagging commands and rebuilt by a re-read.
    int TaggedCount() const noexcept { return m_taggedCount; }
    uint64_t TaggedSize() const noexcept { return m_taggedSize; }
    void SetTagTotals(int count, uint64_t size) noexcept {
        m_taggedCount = count;
        m_taggedSize = size;
    }

    const TLocation& Location() const noexcept { return m_location; }
    IListingSource& Source() const noexcept { return *m_location.source; }
    // The path inside the source.
    const Westring& Directory() const noexcept { return m_location.path; }
    PanelSide Side() const noexcept { return m_side; }
    int ReadError() const noexcept { return m_readError; }
    const Westring& FsType() const noexcept { return m_fsType; }
    const Westring& FsLabel() const noexcept { return m_fsLabel; }
    const FnStringCollection& Subdirectories() const noexcept { return m_subdirs; }
    uint64_t DirectoryTotal() const noexcept { return m_directoryTotal; }
    int Style() const noexcept { return m_style; }
    void SetStyle(int style) noexcept { m_style = style; }
    Westring& QuickSearch() noexcept { return m_quickSearch; }

private:
    class CReader;
    void Append(entry* e);
    void FreeEntries() noexcept;
    void RememberPosition();
    void PlaceCursor(const Westring& name, int oldCursor);
    void KeepCursorVisible() noexcept;

    PanelSide m_side;
    IPanelEvents* m_events;
    IPanelTreeLink* m_tree = nullptr;

    TLocation m_location;
    std::unique_ptr<entry*[]> m_entries;
    int m_capacity = 0;
    int m_count = 0;
    int m_cursor = 0;
    int m_first = 0;
    int m_visibleRows = 0; // 0: not known yet
    int m_taggedCount = 0;
    uint64_t m_taggedSize = 0;
    int m_readError = 0;
    Westring m_quickSearch;
    CFilter m_filter;
    int m_sortMode = 0;
    int m_style = 1;
    Westring m_fsType;
    Westring m_fsLabel;
    uint64_t m_directoryTotal = 0;
    CLinkTargetCache m_linkTargets;
    CSubdirectoryNames m_subdirs;
    CPanelPositions m_positions;
};
