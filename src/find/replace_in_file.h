// Replacing a text in one file: every occurrence found by the viewer's
// search (from the start, continuing after each hit, so a replacement is
// never searched again) is replaced by the new text, written in the file's
// encoding. The new version is put in place by CRewriteFile; a read or
// write error leaves the original untouched and no temporary file behind.
// A file that does not hold the text is left as it is (not rewritten), and
// a file the user may not write is reported.
#pragma once

#include "find/content_search.h"
#include "find/rewrite_file.h"

#include <cstdint>
#include <string>
#include <string_view>

struct TReplaceResult {
    int error = 0;        // errno value; 0 when the file was done
    int64_t replaced = 0; // occurrences replaced
    std::string keptCopy; // where the original was saved when it could not be restored
};

// `path` is the file's path on disk; calls null means the real system calls.
[[nodiscard]] TReplaceResult ReplaceInFile(const std::string& path, const CContentSearch& search,
                                           std::u32string_view replacement,
                                           IFileCalls* calls = nullptr);
