/*
 * Orders panel entries. CompareEntries first separates entries by groupKey, then applies the
 * mode's key (extension, modification time or size) and falls back to the name. SortEntries feeds
 * that comparison to a stable sort over an array of entry pointers. Names go through
 * PlainNameCompare or NaturalNameCompare, which both map characters through the case table with
 * SortKey. The reverse modes flip the sign of the whole result within a group, name fallback
 * included, but never the group order.
 */
#include "panels/sort.h"

#include "foundation/case_table.h"

#include <algorithm>
#include <cstdint>

namespace {

// '_' gets key 1, below any printable character's key but above the terminator's 0, so "_x" sorts
// before "Ax".
inline int32_t SortKey(wchar_t c) noexcept {
    const wchar_t up = CaseUpper(c);
    return up == L'_' ? 1 : static_cast<int32_t>(up);
}

inline int Sign(int64_t d) noexcept {
    return (d > 0) - (d < 0);
}

inline bool IsDigit(wchar_t c) noexcept {
    return c >= L'0' && c <= L'9';
}

// A digit run as a number, saturating like wcstoul on a 32-bit long.
inline uint32_t DigitRun(const wchar_t*& p) noexcept {
    uint64_t n = 0;
    for (; IsDigit(*p); ++p) {
        n = n * 10 + static_cast<uint64_t>(*p - L'0');
        if (n > UINT32_MAX) n = UINT32_MAX + uint64_t(1); // stays above the limit, no overflow
    }
    return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

// The text after the last dot, so ".bashrc" has extension "bashrc", and a name without a dot
// points at its end and compares as empty.
const wchar_t* Extension(const entry& e) noexcept {
    for (int i = e.nameLength - 1; i >= 0; --i)
        if (e.name[i] == L'.') return e.name + i + 1;
    return e.name + e.nameLength;
}

} // namespace

int PlainNameCompare(const wchar_t* a, const wchar_t* b) noexcept {
    for (;; ++a, ++b) {
        // The terminator counts as key 0, lower than any character, so a name that is a prefix of
        // the other sorts first: "ab" before "abc".
        const int32_t ka = *a ? SortKey(*a) : 0;
        const int32_t kb = *b ? SortKey(*b) : 0;
        if (ka != kb || !*a || !*b) return Sign(int64_t(ka) - kb);
    }
}

int NaturalNameCompare(const wchar_t* a, const wchar_t* b) noexcept {
    for (;;) {
        // Runs compare by value: "file2" against "file10" is 2 against 10, giving -1. "a007" and
        // "a7" are equal here, so comparison continues after both runs.
        if (IsDigit(*a) && IsDigit(*b)) {
            const uint32_t na = DigitRun(a);
            const uint32_t nb = DigitRun(b);
            if (na != nb) return na < nb ? -1 : 1;
            if (!*a && !*b) return 0;
            continue;
        }
        const int32_t ka = *a ? SortKey(*a) : 0;
        const int32_t kb = *b ? SortKey(*b) : 0;
        if (ka != kb) return Sign(int64_t(ka) - kb);
        if (!*a && !*b) return 0;
        if (!*a || !*b) return Sign(int64_t(ka) - kb);
        ++a;
        ++b;
    }
}

int CompareEntries(const entry& a, const entry& b, int mode, NameOrder names) noexcept {
    // The group is decided before direction is applied, so reversing never moves a directory below
    // a file.
    if (a.groupKey != b.groupKey) return a.groupKey < b.groupKey ? -1 : 1;
    auto byName = [names](const wchar_t* x, const wchar_t* y) {
        return names == NameOrder::Natural ? NaturalNameCompare(x, y) : PlainNameCompare(x, y);
    };
    // Every mode from kSortReverseName up is a reverse one; the final multiply flips the mode key
    // and the name fallback together.
    const int direction = mode >= kSortReverseName ? -1 : 1;
    int r = 0;
    switch (mode) {
    case kSortExtension:
    case kSortReverseExtension:
        r = byName(Extension(a), Extension(b));
        break;
    // Equal seconds fall back to nanoseconds, and a full tie falls back to the name.
    case kSortTime:
    case kSortReverseTime:
        // Newest first.
        if (a.mtimeSec != b.mtimeSec)
            r = a.mtimeSec > b.mtimeSec ? -1 : 1;
        else if (a.mtimeNsec != b.mtimeNsec)
            r = a.mtimeNsec > b.mtimeNsec ? -1 : 1;
        break;
    case kSortSize:
    case kSortReverseSize:
        // Largest first.
        if (a.size != b.size) r = a.size > b.size ? -1 : 1;
        break;
    // Name modes, and any other mode, leave r at 0 so only the name decides.
    default:
        break;
    }
    if (r == 0) r = byName(a.name, b.name);
    return r * direction;
}

void SortEntries(entry** entries, int count, int mode, NameOrder names) {
    if (count < 2 || IsUnsortedMode(mode)) return;
    // A merge sort stays within the array whatever the comparison does.
    std::stable_sort(entries, entries + count, [mode, names](const entry* a, const entry* b) {
        // Entries that compare equal keep their reading order because the sort is stable.
        return CompareEntries(*a, *b, mode, names) < 0;
    });
}
