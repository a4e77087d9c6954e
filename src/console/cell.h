// Character cells and rectangles of the console grid. A cell is exactly
// 5 bytes (32-bit code point, attribute byte) so cell arrays match the
// packed layout other code may copy; a cell string ends with a cell whose
// character is 0. Attribute: low nibble foreground, high nibble background.
#pragma once

#include <cstdint>

struct __attribute__((packed)) TCell {
    char32_t ch = U' ';
    uint8_t attr = 7;

    friend bool operator==(const TCell& a, const TCell& b) {
        return a.ch == b.ch && a.attr == b.attr;
    }
};
static_assert(sizeof(TCell) == 5, "a cell is 5 bytes without padding");

// A rectangle of cells; width and height are counts (never negative).
struct TCellRect {
    int column = 0;
    int line = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int c, int l) const {
        return c >= column && c < column + width && l >= line && l < line + height;
    }
    friend bool operator==(const TCellRect&, const TCellRect&) = default;
};

// Smallest rectangle holding both; an empty side is ignored.
TCellRect UnionRect(const TCellRect& a, const TCellRect& b);
// Part of r inside a columns x lines screen (may be empty).
TCellRect ClipRect(const TCellRect& r, int columns, int lines);

// What is stored for a written character: 1..31 become the code page 437
// glyphs, 127..159 become U+2302; everything else is kept.
char32_t MapConsoleChar(char32_t ch);

// Attribute with both nibbles swapped (inverse video of a selection).
constexpr uint8_t InverseAttr(uint8_t a) {
    return static_cast<uint8_t>((a >> 4) | (a << 4));
}
