// The names of a directory's subdirectories as a read hands them to the
// directory tree. File names here are case-sensitive: "Docs" and "docs" are
// two directories, so the names are kept apart exactly (the string
// collection it derives from would fold them into one).
#pragma once

#include "foundation/string_collection.h"

#include <cwchar>

class CSubdirectoryNames final : public FnStringCollection {
protected:
    int Compare(const Westring* key1, const Westring* key2) const override {
        return std::wcscmp(key1->Text(), key2->Text());
    }
};
