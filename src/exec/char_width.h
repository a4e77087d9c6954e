// How many terminal cells a character takes: 2 for East Asian wide and
// fullwidth characters, 0 for combining marks and format characters, 1 for
// everything else. The tables are generated from the Unicode data files.
#pragma once

int CharCellWidth(char32_t ch);
