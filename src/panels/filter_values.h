// The values of "%" tests in filter expressions: the right value made once
// from the text of a test, the left value taken from an entry at each match,
// and their comparison. Dates and time stamps are read in local time.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"
#include "panels/filter.h"

#include <cstdint>

// The right value of `test` for the value text; false with the message in
// `error` when the text is not a valid value for it.
[[nodiscard]] bool FilterRightValue(CFilter::Test test, const Westring& value, int64_t& right,
                                    Westring& error);
// The left value of `test` for `e` (for %attrib and %perm already masked
// with `right`).
[[nodiscard]] int64_t FilterLeftValue(CFilter::Test test, const entry& e, int64_t right);
[[nodiscard]] bool CompareValues(int64_t left, int64_t right, CFilter::Compare cmp) noexcept;

// Pieces exposed for tests: a "%date" value in the configured order, and a
// digit time stamp of 4 to 14 digits; both -1 when they cannot be read.
[[nodiscard]] int64_t FilterDateValue(const Westring& value);
[[nodiscard]] int64_t FilterTimestampDigits(const Westring& value);
// now - mtime in seconds, saturating at the ends of the 64-bit range.
[[nodiscard]] int64_t FilterAge(int64_t now, int64_t mtime) noexcept;
// Access bits (read 4, write 2, execute 1) the process has to `e`.
[[nodiscard]] int FilterAccessBits(const entry& e);
