/*
 * FindInBuffer folds the search text once, then walks lines from the start position in the search
 * direction, trying each possible start on a line with MatchesAt and returning the first hit as a
 * region within one line. SearchStart gives the start for a repeated search so the last hit is not
 * found again.
 */
#include "editor/buffer_search.h"

#include "dialogs/string_field.h"
#include "foundation/case_table.h"

namespace {

// Cancellation is asked on every 256th line only, the first time on the 256th.
constexpr int kCancelCheckLines = 256;

char32_t Fold(char32_t c, bool caseSensitive) {
    return caseSensitive ? c : static_cast<char32_t>(CaseUpper(static_cast<wchar_t>(c)));
}

// Only the line's characters are folded here, because the search text arrives folded; a line edge
// counts as a word boundary.
bool MatchesAt(std::u32string_view line, size_t at, const std::u32string& text, bool caseSensitive,
               bool wholeWord) {
    if (at + text.size() > line.size()) return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (Fold(line[at + k], caseSensitive) != text[k]) return false;
    if (wholeWord) {
        if (at > 0 && IsWordChar(line[at - 1])) return false;
        const size_t end = at + text.size();
        if (end < line.size() && IsWordChar(line[end])) return false;
    }
    return true;
}

} // namespace

std::optional<TRegion> FindInBuffer(const OXEditorBuffer& buffer, const TBufferSearch& search,
                                    TTextPos from, bool reverse,
                                    const std::function<bool()>& cancelled, bool* wasCancelled) {
    if (wasCancelled) *wasCancelled = false;
    if (search.text.empty()) return std::nullopt;
    std::u32string text = search.text;
    for (char32_t& c : text)
        c = Fold(c, search.caseSensitive);
    const int count = buffer.LineCount();
    if (from.line < 0 || from.line >= count) return std::nullopt;
    const int step = reverse ? -1 : 1;
    int checked = 0;
    for (int n = from.line; n >= 0 && n < count; n += step) {
        if (cancelled && ++checked % kCancelCheckLines == 0 && cancelled()) {
            if (wasCancelled) *wasCancelled = true;
            return std::nullopt;
        }
        const std::u32string_view line = buffer.LineText(n);
        if (line.size() < text.size()) continue;
        // The last index where the text still fits: a 10-character line and a 3-character text
        // give 7.
        const long last = static_cast<long>(line.size() - text.size());
        if (!reverse) {
            // Only the starting line begins at from.index; a from.index past last finds nothing on
            // that line.
            const long start = n == from.line ? from.index : 0;
            for (long i = start; i <= last; ++i)
                if (MatchesAt(line, static_cast<size_t>(i), text, search.caseSensitive,
                              search.wholeWord))
                    return TRegion{{n, static_cast<int>(i)},
                                   {n, static_cast<int>(i + static_cast<long>(text.size()))}};
        } else {
            // Reverse clamps from.index to last, so from index 9 on that 10-character line the
            // scan begins at 7.
            const long start = n == from.line ? std::min<long>(from.index, last) : last;
            for (long i = start; i >= 0; --i)
                if (MatchesAt(line, static_cast<size_t>(i), text, search.caseSensitive,
                              search.wholeWord))
                    return TRegion{{n, static_cast<int>(i)},
                                   {n, static_cast<int>(i + static_cast<long>(text.size()))}};
        }
    }
    return std::nullopt;
}

// Forward, onHit steps one character, or to the next line's start at a line end; reverse always
// steps back one, whatever onHit says, to the previous line's end at a line start. *none is set,
// and the cursor returned, when the step would leave the buffer.
TTextPos SearchStart(const OXEditorBuffer& buffer, TTextPos cursor, bool onHit, bool reverse,
                     bool* none) {
    if (none) *none = false;
    if (!reverse) {
        if (!onHit) return cursor;
        if (cursor.index < buffer.LineLength(cursor.line)) return {cursor.line, cursor.index + 1};
        if (cursor.line + 1 < buffer.LineCount()) return {cursor.line + 1, 0};
        if (none) *none = true;
        return cursor;
    }
    if (cursor.index > 0) return {cursor.line, cursor.index - 1};
    if (cursor.line > 0) return {cursor.line - 1, buffer.LineLength(cursor.line - 1)};
    if (none) *none = true;
    return cursor;
}
