// Pins every glyph of a shaped Pango line to the cell of the character it
// belongs to, so that a glyph from a fallback font, or a wide (East Asian)
// glyph, never moves the characters after it. Each glyph gets width 0 and an
// absolute x offset; narrow glyphs are centred in their cell. Glyphs wider
// than a cell are blanked in the line and returned, to be drawn squeezed into
// their own cell.
#pragma once

#include <pango/pango.h>
#include <vector>

struct TWideGlyph {
    PangoFont* font = nullptr; // owned by the layout; valid while it is unchanged
    PangoGlyph glyph = 0;
    int cell = 0;         // index of the cell within the laid-out text
    int naturalWidth = 0; // Pango units
};

// byteToCell maps each byte offset of the layout's text to its cell index.
// Returns the glyphs to draw separately.
std::vector<TWideGlyph> PlaceGlyphsInCells(PangoLayoutLine* line,
                                           const std::vector<int>& byteToCell, int cellWidthPango);
