// What file find keeps for the rest of the run: the results of the last
// search (so the list is there again when the dialog comes back after
// GoTo), the texts last typed, and the search the results came from, whose
// text and options the replace works with.
#pragma once

#include "find/ff_entry_store.h"
#include "find/find_request.h"
#include "foundation/westring.h"

struct TFindState {
    FFEntryStore results;
    Westring expression{L"*"};
    Westring text;
    TFindRequest lastSearch; // its text is empty until a search with one ran
    int current = 0;         // the highlighted result
};

TFindState& FindState();
// Back to the state at start-up (no results, the mask "*").
void ResetFindState();

// Field histories of find's input fields.
inline constexpr int kFindMaskHistory = 2;
inline constexpr int kFindTextHistory = 3;
inline constexpr int kReplaceHistory = 9;

// Help topic of the find dialog.
inline constexpr int kFindHelpTopic = 30;
