/*
 * Finds the partner of the bracket at a position by walking character by character in that
 * bracket's direction, across lines, keeping a nesting level. Gives nullopt when the position
 * holds no bracket or the buffer ends before the level returns to zero.
 */
#include "editor/bracket_match.h"

#include <string>
#include <string_view>

namespace {
constexpr std::u32string_view kOpen = U"([{<";
constexpr std::u32string_view kClose = U")]}>";
} // namespace

std::optional<TTextPos> MatchBracket(const OXEditorBuffer& buffer, TTextPos at,
                                     const TBracketFilter& counts) {
    const std::u32string_view line = buffer.LineText(at.line);
    if (at.index < 0 || at.index >= static_cast<int>(line.size())) return std::nullopt;
    const char32_t self = line[static_cast<size_t>(at.index)];
    char32_t partner;
    int step;
    if (const size_t k = kOpen.find(self); k != std::u32string_view::npos) {
        partner = kClose[k];
        step = 1;
    } else if (const size_t j = kClose.find(self); j != std::u32string_view::npos) {
        partner = kOpen[j];
        step = -1;
    } else {
        return std::nullopt;
    }
    // Counting starts at the bracket itself, so from index 0 of "(a(b))" the level goes 1, 2, 1, 0
    // and the match is index 5.
    int level = 0;
    int n = at.line;
    int i = at.index;
    for (;;) {
        // A copy: the filter may read other lines meanwhile.
        const std::u32string text(buffer.LineText(n));
        for (; i >= 0 && i < static_cast<int>(text.size()); i += step) {
            const char32_t c = text[static_cast<size_t>(i)];
            if (c != self && c != partner) continue;
            if (counts && !counts(n, i)) continue;
            level += c == self ? 1 : -1;
            if (level == 0) return TTextPos{n, i};
        }
        n += step;
        if (n < 0 || n >= buffer.LineCount()) return std::nullopt;
        // The next line is read from its first or last character; an empty line is passed over.
        i = step > 0 ? 0 : buffer.LineLength(n) - 1;
    }
}
