// The text of one hex dump line: the offset as at least eight upper-case
// hex digits and a blank, each byte as two digits and a blank with a
// vertical bar and a blank after the 4th, 8th and 12th, blanks up to cell
// 64, then the bytes as characters (NUL as "."). `cells` gets for each byte
// the cell of its two digits and of its character, for highlighting.
#pragma once

#include "text/code_page.h"

#include <cstdint>
#include <string>
#include <vector>

struct THexCells {
    std::vector<int> digits;    // first cell of each byte's two digits
    std::vector<int> character; // cell of each byte's character
};

std::u32string HexLine(int64_t offset, const uint8_t* bytes, size_t count,
                       const CCodePageTable* codePage, THexCells* cells = nullptr);

inline constexpr int kHexBytesPerLine = 16;
