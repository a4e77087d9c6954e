// Ordering of panel entries: ".." first, then directories, hidden files and
// other files in every mode; within a group by name, extension, time or size
// (each with the name as fallback), forward or reversed. Names compare either
// plainly (case ignored through the case table, "_" before everything) or
// naturally (digit runs by value). Comparisons only read the entry records and
// never allocate.
#pragma once

#include "foundation/options.h"
#include "panels/entry.h"

enum class NameOrder { Plain, Natural };

[[nodiscard]] int PlainNameCompare(const wchar_t* a, const wchar_t* b) noexcept;
[[nodiscard]] int NaturalNameCompare(const wchar_t* a, const wchar_t* b) noexcept;

// Negative when a goes before b in `mode` (a SortCode).
[[nodiscard]] int CompareEntries(const entry& a, const entry& b, int mode,
                                 NameOrder names) noexcept;

// True for the modes that keep the reading order.
[[nodiscard]] constexpr bool IsUnsortedMode(int mode) noexcept {
    return mode == kSortUnsorted || mode == kSortReverseUnsorted;
}
// Reverse: m <-> m + 5.
[[nodiscard]] constexpr int ReversedSortMode(int mode) noexcept {
    return mode <= kSortUnsorted ? mode + 5 : mode - 5;
}

// Sorts the pointer array in place; the unsorted modes and fewer than two
// entries leave it as it is.
void SortEntries(entry** entries, int count, int mode, NameOrder names);
