#include "console/gtk/shaped_run_cache.h"

namespace {

// Enough for the distinct run texts of several full screens.
constexpr size_t kMaxRuns = 16384;

} // namespace

TShapedRun::~TShapedRun() {
    for (TShapedSegment& s : segments) {
        pango_glyph_string_free(s.glyphs);
        g_object_unref(s.font);
    }
}

const TShapedRun& CShapedRunCache::Store(const std::string& text, PangoLayoutLine* line,
                                         std::vector<TWideGlyph> wide) {
    if (m_runs.size() >= kMaxRuns) m_runs.clear();
    auto [it, added] = m_runs.try_emplace(text);
    TShapedRun& run = it->second;
    if (!added) return run; // same text, same font: same glyphs
    // Placed glyphs have width 0, so a segment moves only by the offsets
    // Pango applies between its runs (a shifted baseline, letter spacing).
    int x = 0;
    for (GSList* l = line->runs; l; l = l->next) {
        auto* item = static_cast<PangoGlyphItem*>(l->data);
        x += item->start_x_offset;
        PangoFont* font = item->item->analysis.font;
        if (font)
            run.segments.push_back({static_cast<PangoFont*>(g_object_ref(font)),
                                    pango_glyph_string_copy(item->glyphs), x, -item->y_offset});
        x += item->end_x_offset;
    }
    run.wide = std::move(wide);
    return run;
}

const TShapedRun* CShapedRunCache::Find(const std::string& text) const {
    auto it = m_runs.find(text);
    return it == m_runs.end() ? nullptr : &it->second;
}
