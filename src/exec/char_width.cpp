// Binary search over the generated range tables.
#include "exec/char_width.h"

#include <algorithm>
#include <iterator>

namespace {
struct TCodeRange {
    char32_t first;
    char32_t last;
};
#include "exec/char_width_data.inc"

// upper_bound finds the first range starting after ch, so only the range before it can hold ch.
// The tables must be sorted by first and must not overlap.
template <size_t N> bool InRanges(const TCodeRange (&table)[N], char32_t ch) {
    const auto it = std::upper_bound(std::begin(table), std::end(table), ch,
                                     [](char32_t c, const TCodeRange& r) { return c < r.first; });
    return it != std::begin(table) && ch <= std::prev(it)->last;
}
} // namespace

int CharCellWidth(char32_t ch) {
    // Below 0x300 the answer is 1 without a search.
    if (ch < 0x300) return 1;
    // Zero-width is checked first, so a character in both tables counts as 0.
    if (InRanges(kZeroWidthRanges, ch)) return 0;
    if (InRanges(kWideRanges, ch)) return 2;
    return 1;
}
