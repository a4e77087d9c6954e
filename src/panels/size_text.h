// The texts of the size column and of byte counts elsewhere in a panel:
// plain decimal with K/M suffixes, thousands-separated with K/M/G, and the
// words shown for directories. Display texts are std::wstring: they go
// straight to the console. Every result is exactly `width` cells wide
// (right-aligned) unless the value cannot be written at all in that width.
#pragma once

#include <cstdint>
#include <string>

// The character put between groups of three digits.
inline constexpr wchar_t kThousandSeparator = L',';

// n with a separator every three digits ("1,234,567").
std::wstring GroupThousands(uint64_t n, wchar_t separator = kThousandSeparator);

// A byte count in w cells: with separators (then K, M, G until it fits) when
// thousandSep is on, else decimal, then size/1024 "K", then size/1048576 "M".
std::wstring SizeText(uint64_t size, int w, bool thousandSep);
// The same without padding: the shortest form that fits in w cells.
std::wstring SizeTextTrimmed(uint64_t size, int w, bool thousandSep);

enum class DirWord { UpDir, Link, SubDir };
// The word between 0x10 and 0x11 for a directory, w cells wide (w > 9 gets
// the padded form).
std::wstring DirWordText(DirWord word, int w);

// Text right-aligned (padded on the left) in w cells; longer text is kept.
std::wstring RightAlign(const std::wstring& text, int w);
