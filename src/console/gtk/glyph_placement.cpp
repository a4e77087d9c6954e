#include "console/gtk/glyph_placement.h"

namespace {

// Glyphs up to this much wider than the cell (hinting, rounding) are still
// drawn in the line; anything wider is a wide glyph.
constexpr int kSlackPercent = 115;

} // namespace

std::vector<TWideGlyph> PlaceGlyphsInCells(PangoLayoutLine* line,
                                           const std::vector<int>& byteToCell, int cellWidthPango) {
    std::vector<TWideGlyph> wide;
    int penX = 0; // where Pango would have put the next glyph
    for (GSList* l = line->runs; l; l = l->next) {
        auto* run = static_cast<PangoGlyphItem*>(l->data);
        PangoGlyphString* glyphs = run->glyphs;
        const int itemOffset = run->item->offset;
        int clusterTarget = 0; // target x of the current cluster's first glyph
        int clusterOrigin = 0; // natural x of the same glyph
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            PangoGlyphInfo& g = glyphs->glyphs[i];
            const int naturalX = penX + g.geometry.x_offset;
            const int width = g.geometry.width;
            penX += width;
            const size_t byte = static_cast<size_t>(itemOffset + glyphs->log_clusters[i]);
            const int cell = byte < byteToCell.size() ? byteToCell[byte] : 0;
            int target;
            if (g.attr.is_cluster_start) {
                const int cellX = cell * cellWidthPango;
                if (width * 100 > cellWidthPango * kSlackPercent && g.glyph != PANGO_GLYPH_EMPTY) {
                    wide.push_back({run->item->analysis.font, g.glyph, cell, width});
                    g.glyph = PANGO_GLYPH_EMPTY;
                }
                target = width < cellWidthPango ? cellX + (cellWidthPango - width) / 2 : cellX;
                clusterTarget = target;
                clusterOrigin = naturalX;
            } else {
                // Marks keep their place relative to the glyph they sit on.
                target = clusterTarget + (naturalX - clusterOrigin);
            }
            g.geometry.width = 0;
            g.geometry.x_offset = target;
        }
    }
    return wide;
}
