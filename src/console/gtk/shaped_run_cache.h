// Shaped and cell-placed glyphs of attribute runs, keyed by the run's UTF-8
// text, so that text seen before is drawn without itemizing and shaping it
// again. An entry holds its own references to the fonts and copies of the
// glyph strings; it stays valid until Clear, which the painter calls whenever
// the font or the Pango context changes. The cache forgets everything when it
// reaches its size limit.
#pragma once

#include "console/gtk/glyph_placement.h"

#include <pango/pango.h>
#include <string>
#include <unordered_map>
#include <vector>

// One Pango run: glyphs of one font, already pinned to their cells.
struct TShapedSegment {
    PangoFont* font = nullptr;          // owned reference
    PangoGlyphString* glyphs = nullptr; // owned copy
    int x = 0, y = 0; // Pango units from the run origin to the segment's baseline origin
};

struct TShapedRun {
    TShapedRun() = default;
    ~TShapedRun();
    TShapedRun(const TShapedRun&) = delete;
    TShapedRun& operator=(const TShapedRun&) = delete;

    std::vector<TShapedSegment> segments;
    std::vector<TWideGlyph> wide; // fonts are kept alive by `segments`
};

class CShapedRunCache {
public:
    // Copies the placed glyphs of `line` under `text`; returns the entry.
    const TShapedRun& Store(const std::string& text, PangoLayoutLine* line,
                            std::vector<TWideGlyph> wide);
    // The entry for `text`, or null.
    const TShapedRun* Find(const std::string& text) const;
    void Clear() { m_runs.clear(); }

private:
    std::unordered_map<std::string, TShapedRun> m_runs;
};
