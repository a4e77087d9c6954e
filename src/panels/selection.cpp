/*
 * Holds the tagging rules that work on one entry: the special names that mass tagging skips, the
 * toggle that keeps tagged count and size in step, the rule for directories with Shift, and taking
 * down the set of tagged names.
 */
#include "panels/selection.h"

#include <cwchar>

bool IsSpecialName(const wchar_t* name) {
    return std::wcscmp(name, L"descript.ion") == 0 || std::wcscmp(name, L"EA DATA. SF") == 0 ||
           std::wcscmp(name, L"WP ROOT. SF") == 0;
}

bool TagEntry(entry& e, TagMode mode, TTagTotals& totals) {
    if (e.IsParent()) return false;
    const bool tag = mode == TagMode::Toggle ? !e.tagged : mode == TagMode::Tag;
    // Asking for the state the entry already has returns false and leaves totals unchanged.
    if (tag == (e.tagged != 0)) return false;
    e.tagged = tag ? 1 : 0;
    if (tag) {
        ++totals.count;
        totals.size += e.size;
    } else {
        --totals.count;
        totals.size -= e.size;
    }
    return true;
}

bool DirsTakePart(bool tagDirs, bool shiftHeld) {
    // TagDirs is flipped when Shift is held: with TagDirs on, Shift leaves directories out.
    return tagDirs != shiftHeld;
}

void CSelectionMemory::Remember(entry* const* entries, int count) {
    // Clearing first makes the memory hold only this moment's tags; entries with equal names are
    // stored once.
    m_names.clear();
    for (int i = 0; i < count; ++i)
        if (entries[i]->tagged) m_names.insert(entries[i]->name);
}
