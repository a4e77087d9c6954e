// Deleting results of file find: the highlighted one after "Do you wish to
// delete" (unless that question is switched off), or all of them after
// "Are you sure you wish to delete N files?". Files, links and empty
// directories are removed; what cannot be removed is reported with the
// system's text and stays in the list. Deleted results leave the list.
#pragma once

#include "find/ff_entry_store.h"

#include <cstddef>
#include <string>

// The removal of one result (the stop-gap until the file operations'
// delete takes over): 0 or an errno value.
[[nodiscard]] int RemoveFoundPath(const std::string& path, bool directory);

// True when something was deleted.
bool DeleteFoundOne(FFEntryStore& store, size_t index);
bool DeleteFoundAll(FFEntryStore& store);
