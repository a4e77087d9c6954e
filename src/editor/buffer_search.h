// Searching the editor's text: the next place (forward) or the previous
// one (reverse) where a text stands, line by line, compared as it is or
// with both sides folded to upper case, and with "Whole Word" only where
// the characters on both sides of the hit are no word characters. The
// search never crosses a line break (the text has none).
#pragma once

#include "editor/editor_buffer.h"

#include <functional>
#include <optional>
#include <string>

struct TBufferSearch {
    std::u32string text;
    bool caseSensitive = true;
    bool wholeWord = false;
};

// Forward: the first hit that starts at or after from; reverse: the last
// one that starts at or before from. cancelled() is asked every few
// hundred lines; a cancelled search finds nothing and sets *wasCancelled.
std::optional<TRegion> FindInBuffer(const OXEditorBuffer& buffer, const TBufferSearch& search,
                                    TTextPos from, bool reverse,
                                    const std::function<bool()>& cancelled = {},
                                    bool* wasCancelled = nullptr);

// Where a search that goes on from a cursor starts: forward one character
// after it when it stands on the last hit (else at it), reverse one before.
TTextPos SearchStart(const OXEditorBuffer& buffer, TTextPos cursor, bool onHit, bool reverse,
                     bool* none);
