// Sorted, owning collections of strings, compared ignoring case:
// StringCollection (Estring, strcasecmp), FnStringCollection (Westring,
// wcscasecmp) and WestringCollection (Westring keyed by its text, wcscasecmp).
// Add copies the text into a new heap string and inserts it; a copy refused as
// a duplicate is deleted at once. Items appended directly are owned as well.
// Growth, duplicates and ordering are those of TSortedCollection.
#pragma once

#include "foundation/estring.h"
#include "foundation/sorted_collection.h"
#include "foundation/westring.h"

class StringCollection : public TSortedCollection<Estring, Estring> {
public:
    // True when stored, false when refused as a duplicate.
    bool Add(const char* text);
    bool Add(const Estring& text) { return Add(text.Text()); }

protected:
    const Estring* KeyOf(Estring* item) const override { return item; }
    int Compare(const Estring* key1, const Estring* key2) const override;
};

class FnStringCollection : public TSortedCollection<Westring, Westring> {
public:
    // True when stored, false when refused as a duplicate.
    bool Add(const wchar_t* text);
    bool Add(const Westring& text) { return Add(text.Text()); }

protected:
    const Westring* KeyOf(Westring* item) const override { return item; }
    int Compare(const Westring* key1, const Westring* key2) const override;
};

class WestringCollection : public TSortedCollection<Westring, wchar_t> {
protected:
    const wchar_t* KeyOf(Westring* item) const override { return item->Text(); }
    int Compare(const wchar_t* key1, const wchar_t* key2) const override;
};
