// Multi-file search & replace over the results of file find: asks for the
// replacement ("Replace with:"), confirms, then rewrites the result files
// in list order with the text and options of the search that found them,
// showing " Search & Replace " with each file's name, and finally tells
// "Replaced %d occurances in %d files". The loop stops at the first file
// that fails (its message names the file); files done before stay done.
#pragma once

#include "find/ff_entry_store.h"
#include "find/find_request.h"
#include "find/rewrite_file.h"

#include "foundation/westring.h"

#include <string>

#include <cstdint>
#include <functional>
#include <string_view>

struct TMultiReplaceTotals {
    int64_t occurrences = 0;
    int files = 0;        // files in which something was replaced
    int error = 0;        // errno value (or kFileChangedMeanwhile) of the file that failed
    Westring failedName;  // that file
    std::string keptCopy; // its original's copy, when it could not be written back
};

// The loop on its own (no questions): every result from the first, until
// one fails or `cancelled` says so. `processing` is told each file first.
TMultiReplaceTotals ReplaceInResults(const FFEntryStore& results, const TFindRequest& search,
                                     std::u32string_view replacement,
                                     const std::function<void(const Westring& name)>& processing,
                                     const std::function<bool()>& cancelled,
                                     IFileCalls* calls = nullptr);

// The whole command with its dialog, confirmation, progress box and
// messages. True when files may have changed.
bool RunMultiReplace(const FFEntryStore& results, const TFindRequest& search);
