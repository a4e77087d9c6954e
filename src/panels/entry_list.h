// Lists of entries: CPanelEntryList, a name index that refers to entries
// without owning them (ordered by case-sensitive wcscmp of the names), and
// EntryStore, a list that owns its entries and frees each exactly once.
#pragma once

#include "foundation/object_store.h"
#include "foundation/sorted_collection.h"
#include "panels/entry.h"

#include <cwchar>

class CPanelEntryList : public TSortedObjectList<entry, wchar_t> {
protected:
    const wchar_t* KeyOf(entry* item) const override { return item->name; }
    int Compare(const wchar_t* key1, const wchar_t* key2) const override {
        return wcscmp(key1, key2);
    }
};

// `delete` on an entry releases its single block (entry::operator delete).
class EntryStore : public TObjectStore<entry> {};
