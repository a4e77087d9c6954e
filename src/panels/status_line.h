// The text of a panel's status line (the line inside the bottom of the
// frame), chosen in priority order: read error, quick search, tagged
// total, then what the cursor is on. Pure: the caller gathers the facts.
// The result is exactly `width` cells wide.
#pragma once

#include "panels/entry.h"
#include "panels/view_text.h"

#include <cstdint>
#include <string>

struct TStatusFacts {
    int readError = 0;                    // 0 when the directory was read
    const std::wstring* search = nullptr; // active quick-search text, else null
    int style = 0;                        // kStyle...
    const entry* current = nullptr;       // entry under the cursor; null when none
    std::wstring linkTarget;              // target of current when it is a link
    std::wstring treePath;                // tree view: full path of the current node
    int32_t taggedCount = 0;
    uint64_t taggedSize = 0;
    bool thousandSep = false;
    bool keepExtVisible = true;
    TDateTimeFormat dateTime;
};

struct TStatusLine {
    std::wstring text;
    int cursorColumn = -1; // where the text cursor goes (quick search), else -1
};

TStatusLine ComposeStatusLine(const TStatusFacts& facts, int width);

// The entry as full style draws it (name, size, date, time) in width cells.
std::wstring FullStyleEntryText(const entry& e, int width, const TStatusFacts& facts);

// The size column's text for an entry: the directory words, blank for an
// unknown size, else the number.
std::wstring EntrySizeText(const entry& e, int w, bool thousandSep);
