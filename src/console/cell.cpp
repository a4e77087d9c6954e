/*
 * Maps written characters to the glyphs that are stored, and merges or clips cell rectangles to
 * the screen.
 */
#include "console/cell.h"

#include <algorithm>

namespace {
// Code page 437 shows these glyphs for the control positions 1..31.
constexpr char32_t kCp437Controls[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
} // namespace

char32_t MapConsoleChar(char32_t ch) {
    // The table is indexed by ch directly, and entry 0 is unused, so ch 1 gives U+263A.
    if (ch >= 1 && ch <= 31) return kCp437Controls[ch];
    if (ch >= 127 && ch <= 159) return 0x2302;
    return ch;
}

TCellRect UnionRect(const TCellRect& a, const TCellRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int left = std::min(a.column, b.column);
    const int top = std::min(a.line, b.line);
    // Right and bottom are exclusive: a at column 2, width 3 and b at column 4, width 4 give left
    // 2, right 8, width 6.
    const int right = std::max(a.column + a.width, b.column + b.width);
    const int bottom = std::max(a.line + a.height, b.line + b.height);
    return {left, top, right - left, bottom - top};
}

TCellRect ClipRect(const TCellRect& r, int columns, int lines) {
    const int left = std::max(r.column, 0);
    const int top = std::max(r.line, 0);
    // A negative size counts as zero; column -2, width 5 on 80 columns clips to column 0, width 3.
    const int right = std::min(r.column + std::max(r.width, 0), columns);
    const int bottom = std::min(r.line + std::max(r.height, 0), lines);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}
