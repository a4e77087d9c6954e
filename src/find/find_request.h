// What one file find looks for: where the walk starts and how far it goes,
// the filter expression for names and properties, and the text the
// contents must hold (with the options the viewer's search takes).
#pragma once

#include "foundation/westring.h"
#include "viewer/text_search.h"

#include <string>

struct TFindRequest {
    Westring start;      // the directory the walk starts in
    Westring expression; // filter expression (names and "%" tests)
    std::u32string text; // empty: names and properties only
    // The code page the text is translated into for every file; 0: each
    // file is compared in its own (detected) encoding.
    int codePage = 0;
    bool recurse = true;
    bool followLinks = false; // descend into symbolic links to directories
    bool hidden = false;      // names starting with "." are seen
    bool caseSensitive = false;
    bool wholeWord = false;

    TSearchOptions SearchOptions() const {
        TSearchOptions o;
        o.caseSensitive = caseSensitive;
        o.wholeWord = wholeWord;
        return o;
    }
};
