// Deleting results of file find with the file operations' delete engine:
// the highlighted one after "Do you wish to delete" (unless that question is
// switched off), or all of them after "Are you sure you wish to delete N
// files?". The engine asks its own questions (read-only files, a directory
// that is not empty) and reports what it cannot remove; results that are
// gone from the disk afterwards leave the list, the others stay.
#pragma once

#include "find/ff_entry_store.h"

#include <cstddef>

class IFileSystem;
class IFileOpUi;

// Where the deleting happens; null members: the real file system and the
// dialog toolkit's questions.
struct TFoundDeleteEnv {
    IFileSystem* fs = nullptr;
    IFileOpUi* ui = nullptr;
};

// True when something was deleted.
bool DeleteFoundOne(FFEntryStore& store, size_t index, const TFoundDeleteEnv& env = {});
bool DeleteFoundAll(FFEntryStore& store, const TFoundDeleteEnv& env = {});
