// The history pop-ups: " History " over the command history (choose, copy
// to the command line, remove, search) and " Directory History " over the
// visited directories. Both work on Histories() and draw through the
// dialog toolkit; neither changes anything but the command history (Del).
#pragma once

#include "foundation/westring.h"

#include <optional>

enum class HistoryPick {
    None,          // Esc, or nothing to show
    Chosen,        // Enter: run the command
    ChosenShifted, // Shift+Enter or Alt+Enter: run it, the caller knows the key
    Copied,        // Ctrl+Enter: put it into the command line only
};

struct THistoryResult {
    HistoryPick pick = HistoryPick::None;
    Westring command;
};

// maxFieldHist is used when Del rewrites the history file.
THistoryResult CommandHistoryPopup(int maxFieldHist);

// The chosen directory, or nothing on Esc or an empty history.
std::optional<Westring> DirectoryHistoryPopup();

// Index of the first command from `from` in `step` direction (+1 / -1)
// containing text, ignoring case; -1 when none.
int FindInHistory(const std::vector<Westring>& list, const Westring& text, int from, int step);
