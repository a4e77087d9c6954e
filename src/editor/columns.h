// Display columns of a line: a tab reaches the next multiple of the tab
// width, every other character takes one column. Indexes are characters,
// columns are cells; these are the only conversions between the two.
#pragma once

#include <string_view>

// The column where the character at index starts (index may be the length:
// the column after the last character).
int ColumnOf(std::u32string_view line, int index, int tabWidth);
// The index of the character that covers column (a tab covers several),
// or the length when the line ends before it.
int IndexAtColumn(std::u32string_view line, int column, int tabWidth);
// The first index whose column is at or after column (the length when none).
int IndexFromColumn(std::u32string_view line, int column, int tabWidth);
// The number of blanks (spaces and tabs) the line starts with.
int LeadingBlanks(std::u32string_view line);
bool IsBlank(char32_t c);
