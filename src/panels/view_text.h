// The texts of one entry's cells other than the size: the name cut to its
// column with the continuation mark 0x10, the link and hidden marks, the
// tree indentation, unix permissions, and the date and time columns.
// Pure functions; every fitted text is exactly as wide as asked.
#pragma once

#include <cstdint>
#include <string>

inline constexpr wchar_t kNameGoesOn = 0x10;
inline constexpr wchar_t kLinkMark = L'@';
inline constexpr wchar_t kHiddenMark = 0x2591; // light shade

// The name cut to c cells (not padded). With keepExt, a name with a "."
// keeps its extension (at most c / 2 cells, "." included) and the character
// before it becomes 0x10; otherwise the last kept character becomes 0x10.
std::wstring CutName(const std::wstring& name, int c, bool keepExt);

// Name column text for an entry: the name, then "@" for a link that is not
// a directory or U+2591 for a hidden/system entry (the mark takes a cell),
// cut and padded to width cells.
std::wstring NameCellText(const std::wstring& name, uint16_t attrib, int width, bool keepExt);

// The tree lines in front of a node's name: for each level below the node
// U+2502 when a later sibling follows at that level, then U+251C or U+2514
// for the node itself, then "+" (hidden children) or U+2500. Two cells per
// level; the root (depth 0) gets no prefix. siblingMask bit d is set when
// the ancestor at depth d (or the node itself) has a next sibling.
std::wstring TreePrefix(int depth, uint64_t siblingMask, bool hiddenChildren);

// "rwxr-xr-x" with s/S for set-id bits and t/T for the sticky bit.
std::wstring PermissionText(uint32_t mode);

// Date order: 0 month-day-year, 1 day-month-year, 2 year-month-day.
struct TDateTimeFormat {
    int dateOrder = 0;
    wchar_t dateSeparator = L'-';
    int timeMode = 12; // 12 or 24
};
// Both texts for a time stamp in local time: the date (8 cells) and the
// time (6 cells).
std::wstring DateText(int64_t seconds, const TDateTimeFormat& format);
std::wstring TimeText(int64_t seconds, const TDateTimeFormat& format);

// Text padded with spaces or cut to exactly w cells (left-aligned).
std::wstring FitLeft(const std::wstring& text, int w);
