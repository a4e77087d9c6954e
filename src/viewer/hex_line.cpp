/*
 * Formats one hex dump line as characters and, when cells is given, records for each byte the
 * cells of its digits and of its character.
 */
#include "viewer/hex_line.h"

#include "text/raw_bytes.h"

#include <cstdio>

std::u32string HexLine(int64_t offset, const uint8_t* bytes, size_t count,
                       const CCodePageTable* codePage, THexCells* cells) {
    char text[32];
    // %08llX pads to eight digits but writes more for offsets above eight hex digits, which shifts
    // the rest of the line.
    std::snprintf(text, sizeof text, "%08llX ", static_cast<unsigned long long>(offset));
    std::u32string line(text, text + std::char_traits<char>::length(text));
    if (cells) {
        cells->digits.clear();
        cells->character.clear();
    }
    for (size_t i = 0; i < count; ++i) {
        if (cells) cells->digits.push_back(static_cast<int>(line.size()));
        std::snprintf(text, sizeof text, "%02X ", bytes[i]);
        line.append(text, text + 3);
        if (i == 3 || i == 7 || i == 11) line += U"\u2502 ";
    }
    // A full line reaches 9 + 16 * 3 + 3 * 2 = 63 cells, so the padding puts the character column
    // at 64 for short lines too.
    while (line.size() < 64)
        line.push_back(U' ');
    for (size_t i = 0; i < count; ++i) {
        if (cells) cells->character.push_back(static_cast<int>(line.size()));
        const uint8_t b = bytes[i];
        // Without a table, ASCII stays as it is and high bytes become raw byte characters.
        char32_t c = codePage ? codePage->ToWide(b) : (b < 0x80 ? b : RawByteChar(b));
        line.push_back(b == 0 ? U'.' : DisplayChar(c));
    }
    return line;
}
