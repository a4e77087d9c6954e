// The "Directory Tree" dialog: the flattened tree in a window over the
// screen, browsed with the panel keys, grey + and - to open and close,
// typing to search and Ctrl-Enter for the next match. Enter returns the
// directory under the cursor, Esc nothing.
#pragma once

#include "console/console.h"
#include "panels/tree.h"

#include <optional>
#include <string>

// Starts on startDirectory (or its nearest known ancestor).
std::optional<std::wstring> PickDirectory(CConsole& console, CTree& tree,
                                          const std::wstring& startDirectory);
