// Tagging of panel entries: one entry, all of them (select, unselect,
// invert) and a group by filter expression, with the panel's tagged count
// and size kept exact, and a memory of the tags before the last mass
// operation so it can be undone. Works on a plain array of entry pointers
// so the rules do not depend on how a panel stores them.
// Invariant: totals.count and totals.size always equal the number and the
// summed sizes of the tagged entries, provided every change goes through
// TagEntry.
#pragma once

#include "panels/entry.h"
#include "panels/filter.h"

#include <cstdint>
#include <set>
#include <string>

enum class TagMode : uint8_t { Toggle = 0, Tag = 1, Untag = 255 };

struct TTagTotals {
    int32_t count = 0;
    uint64_t size = 0;
};

// "descript.ion", "EA DATA. SF" and "WP ROOT. SF": never tagged en masse.
bool IsSpecialName(const wchar_t* name);

// Tags or untags one entry; ".." never. True when its state changed.
bool TagEntry(entry& e, TagMode mode, TTagTotals& totals);

// Whether directories take part in select all, invert and select group:
// TagDirs, reversed when Shift is held.
bool DirsTakePart(bool tagDirs, bool shiftHeld);

// Mass tagging; onChange(i) is called for each entry whose tag changed.
// Directories take part when includeDirs or the mode is Untag; special
// names only when the mode is Untag.
template <class OnChange>
void TagAll(entry* const* entries, int count, TagMode mode, bool includeDirs, TTagTotals& totals,
            OnChange onChange) {
    for (int i = 0; i < count; ++i) {
        entry& e = *entries[i];
        if (mode != TagMode::Untag) {
            if (e.IsDirectory() && !includeDirs) continue;
            if (IsSpecialName(e.name)) continue;
        }
        if (TagEntry(e, mode, totals)) onChange(i);
    }
}

// Select or unselect group: every entry the filter matches (directories only
// when includeDirs, special names never) gets the mode.
template <class OnChange>
void TagGroup(entry* const* entries, int count, TagMode mode, bool includeDirs,
              const CFilter& filter, TTagTotals& totals, OnChange onChange) {
    for (int i = 0; i < count; ++i) {
        entry& e = *entries[i];
        if (e.IsDirectory() && !includeDirs) continue;
        if (IsSpecialName(e.name)) continue;
        if (filter.Matches(e) && TagEntry(e, mode, totals)) onChange(i);
    }
}

// The tags of a panel at one moment, by name, to be put back later.
class CSelectionMemory {
public:
    void Remember(entry* const* entries, int count);
    bool Empty() const { return m_names.empty(); }
    // Tags exactly the remembered names that are still there.
    template <class OnChange>
    void Restore(entry* const* entries, int count, TTagTotals& totals, OnChange onChange) const {
        for (int i = 0; i < count; ++i) {
            entry& e = *entries[i];
            const bool want = m_names.count(e.name) != 0;
            if (TagEntry(e, want ? TagMode::Tag : TagMode::Untag, totals)) onChange(i);
        }
    }

private:
    std::set<std::wstring> m_names;
};
