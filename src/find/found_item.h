// One result of a file find: an `entry` whose name is the full path, and,
// for a path whose bytes on disk are no UTF-8, those bytes (so the file
// can still be opened, deleted or rewritten by exactly that name).
#pragma once

#include "panels/entry.h"

#include <string>

struct TFoundItem {
    EntryPtr entry;
    std::string rawPath; // empty when the name's UTF-8 is the path on disk
    // False while only the name and the kind (file or directory) are known:
    // a search by names alone does not look at every file it finds; the
    // rest is read when the result is first shown (Examine).
    bool examined = true;

    // The path as the system calls take it.
    std::string DiskPath() const;
};

// A result for a path (bytes on disk) with the fields of `fields` (its
// name is not used).
TFoundItem MakeFoundItem(const std::string& path, const entry& fields);
// A result known by its path and kind only (examined later).
TFoundItem MakeUnexaminedItem(const std::string& path, bool directory);
// Reads the file's properties into an unexamined result (a file that is
// gone keeps what was known).
void Examine(TFoundItem& item);
