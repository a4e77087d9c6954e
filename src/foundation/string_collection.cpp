/*
 * Supplies the case-insensitive comparisons for the string collections and the Add methods that
 * copy text onto the heap before inserting it.
 */
#include "foundation/string_collection.h"

#include <cwchar>
#include <strings.h>

bool StringCollection::Add(const char* text) {
    auto* copy = new Estring(text);
    if (Insert(copy)) return true;
    // Refused as a duplicate ignoring case, for example "Abc" after "abc".
    delete copy;
    return false;
}

int StringCollection::Compare(const Estring* key1, const Estring* key2) const {
    return strcasecmp(key1->Text(), key2->Text());
}

bool FnStringCollection::Add(const wchar_t* text) {
    auto* copy = new Westring(text);
    if (Insert(copy)) return true;
    delete copy;
    return false;
}

int FnStringCollection::Compare(const Westring* key1, const Westring* key2) const {
    return wcscasecmp(key1->Text(), key2->Text());
}

int WestringCollection::Compare(const wchar_t* key1, const wchar_t* key2) const {
    return wcscasecmp(key1, key2);
}
