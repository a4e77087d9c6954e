/*
 * Paints console cells with Cairo and Pango onto an RGB24 image surface owned by the painter.
 * SetFont must come first: it creates the layout and measures the cell. SetGrid then sizes the
 * surface, and Draw returns early until both have run. Scroll moves existing pixels. Draw repaints
 * a snapshot line by line: first backgrounds per attribute run, then text looked up in the
 * m_shapedRuns cache or shaped on a miss, then the cursor bar. A change of font or Pango context
 * serial empties the cache.
 */
#include "console/gtk/cell_painter.h"

#include "console/gtk/attribute_runs.h"
#include "console/gtk/glyph_placement.h"

#include <algorithm>
#include <cstring>

namespace {

// UTF-8 bytes of one code point; anything that is not a valid scalar value
// is drawn as U+FFFD, and the terminator 0 as a space.
char32_t Drawable(char32_t ch) {
    if (ch == 0) return U' ';
    // Replacing surrogates and out-of-range values keeps the encoded text valid UTF-8.
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0xFFFD;
    return ch;
}

size_t Utf8Length(char32_t ch) {
    ch = Drawable(ch);
    // This must match the byte count AppendUtf8 writes, because ShapeRun maps bytes to cells with
    // it; U+00E9 counts 2.
    return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

void AppendUtf8(std::string& out, char32_t ch) {
    ch = Drawable(ch);
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        // Example: U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

} // namespace

CCellPainter::CCellPainter() : m_palette(BuildPalette()) {}

CCellPainter::~CCellPainter() {
    // The layout is released before the context it was created from.
    if (m_layout) g_object_unref(m_layout);
    if (m_font) pango_font_description_free(m_font);
    if (m_context) g_object_unref(m_context);
    if (m_cr) cairo_destroy(m_cr);
    if (m_surface) cairo_surface_destroy(m_surface);
}

TFontMetrics CCellPainter::SetFont(PangoContext* context, const std::string& family, int size) {
    // An empty family or a size of 0 or less keeps the previous value.
    if (!family.empty()) m_family = family;
    if (size > 0) m_size = size;
    if (context != m_context) {
        // The painter holds its own reference to the context; a new one makes Draw call
        // pango_cairo_update_context.
        g_object_ref(context);
        if (m_context) g_object_unref(m_context);
        m_context = context;
        m_contextStale = true;
    }
    if (m_font) pango_font_description_free(m_font);
    m_font = pango_font_description_new();
    pango_font_description_set_family(m_font, m_family.c_str());
    pango_font_description_set_size(m_font, m_size * PANGO_SCALE);
    if (m_layout) g_object_unref(m_layout);
    // Shaped runs depend on the font, so the cache is emptied along with the old layout.
    m_shapedRuns.Clear();
    m_layout = pango_layout_new(m_context);
    pango_layout_set_font_description(m_layout, m_font);
    // Cells are in logical order; a right-to-left first letter must not turn
    // the whole line around.
    pango_layout_set_auto_dir(m_layout, FALSE);
    // The cell is the logical extent of "A", truncated to whole pixels and at least 1: a width of
    // 9830 Pango units gives 9 pixels. The baseline stays in Pango units.
    pango_layout_set_text(m_layout, "A", 1);
    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    m_metrics.cellWidth = std::max(1, logical.width / PANGO_SCALE);
    m_metrics.cellHeight = std::max(1, logical.height / PANGO_SCALE);
    m_baseline = pango_layout_get_baseline(m_layout);
    return m_metrics;
}

bool CCellPainter::SetGrid(int columns, int lines, int scale) {
    scale = std::max(scale, 1);
    // The surface's real size is checked too, so a change of PixelWidth() or PixelHeight() at the
    // same grid still rebuilds it.
    if (m_surface && columns == m_columns && lines == m_lines && scale == m_scale &&
        cairo_image_surface_get_width(m_surface) == PixelWidth() * scale &&
        cairo_image_surface_get_height(m_surface) == PixelHeight() * scale)
        return false;
    m_columns = columns;
    m_lines = lines;
    m_scale = scale;
    if (m_cr) cairo_destroy(m_cr);
    if (m_surface) cairo_surface_destroy(m_surface);
    // Each side is at least 1 pixel; the device scale lets drawing use logical pixels while the
    // buffer holds scale times as many.
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, PixelWidth() * scale),
                                           std::max(1, PixelHeight() * scale));
    cairo_surface_set_device_scale(m_surface, scale, scale);
    m_cr = cairo_create(m_surface);
    // A new cairo_t needs the Pango context updated against it before the next Draw.
    m_contextStale = true;
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_paint(m_cr);
    return true;
}

TPixelRect CCellPainter::PixelsOf(const TCellRect& c) const {
    return {c.column * m_metrics.cellWidth, c.line * m_metrics.cellHeight,
            c.width * m_metrics.cellWidth, c.height * m_metrics.cellHeight};
}

void CCellPainter::SetColour(int index) {
    // index & 15 keeps the lookup inside the 16 palette entries; 16-bit channels are scaled to
    // 0..1.
    const TRgb16& c = m_palette[static_cast<size_t>(index & 15)];
    cairo_set_source_rgb(m_cr, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0);
}

void CCellPainter::Scroll(const TScrollOp& op) {
    if (!m_surface) return;
    const TCellRect r = ClipRect(op.rect, m_columns, m_lines);
    const int count = op.count;
    // Scrolling by the full height or more leaves no pixels worth keeping; the vacated lines are
    // repainted anyway.
    if (r.Empty() || count == 0 || std::abs(count) >= r.height) return;
    // The buffer is flushed before its raw bytes are read, and marked dirty afterwards so Cairo
    // sees the change.
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const TPixelRect px = PixelsOf(r);
    // Offsets are in device pixels of 4 bytes each: with cellHeight 16, scale 2 and count 1, the
    // shift is 32 buffer rows.
    const size_t x0 = static_cast<size_t>(px.x * m_scale) * 4;
    const size_t bytes = static_cast<size_t>(px.width * m_scale) * 4;
    const int shift = std::abs(count) * m_metrics.cellHeight * m_scale;
    const int top = px.y * m_scale;
    const int rows = px.height * m_scale - shift;
    auto row = [&](int y) { return data + static_cast<size_t>(y) * stride + x0; };
    // Moving up copies from the top row downward, and moving down from the bottom row upward, so
    // no row is overwritten before it is copied.
    if (count > 0) {
        for (int y = 0; y < rows; ++y)
            std::memmove(row(top + y), row(top + y + shift), bytes);
    } else {
        for (int y = rows - 1; y >= 0; --y)
            std::memmove(row(top + y + shift), row(top + y), bytes);
    }
    cairo_surface_mark_dirty(m_surface);
}

void CCellPainter::Draw(const CConsole::TDrawSnapshot& snapshot) {
    if (!m_cr || !m_layout) return;
    // Pango takes every update as a change, which would throw the shaped
    // runs away on each call: update only for a new image or context.
    if (m_contextStale) pango_cairo_update_context(m_cr, m_context);
    m_contextStale = false;
    // New font options or resolution shape differently.
    const unsigned serial = pango_context_get_serial(m_context);
    if (serial != m_contextSerial) {
        m_contextSerial = serial;
        m_shapedRuns.Clear();
        pango_layout_context_changed(m_layout);
    }
    for (int row = 0; row < snapshot.rect.height; ++row)
        DrawLine(snapshot, row);
}

void CCellPainter::DrawLine(const CConsole::TDrawSnapshot& snap, int row) {
    const int width = snap.rect.width;
    const int line = snap.rect.line + row;
    // Snapshot cells are row-major with the width of snap.rect.
    const TCell* cells = snap.cells.data() + static_cast<size_t>(row) * width;
    const TPixelRect span = PixelsOf({snap.rect.column, line, width, 1});
    cairo_save(m_cr);
    // Glyph ink never spills onto cells that are not being redrawn.
    cairo_rectangle(m_cr, span.x, span.y, span.width, span.height);
    cairo_clip(m_cr);
    const std::vector<TAttributeRun> runs = SplitAttributeRuns(cells, width);
    // All backgrounds are filled before any text, so a glyph reaching into the next run is not
    // painted over by that run's background.
    for (const TAttributeRun& run : runs) {
        SetColour(run.attr >> 4);
        const TPixelRect bg = PixelsOf({snap.rect.column + run.start, line, run.length, 1});
        cairo_rectangle(m_cr, bg.x, bg.y, bg.width, bg.height);
        cairo_fill(m_cr);
    }
    for (const TAttributeRun& run : runs) {
        if (!run.blank)
            DrawRunText(cells + run.start, run.length, snap.rect.column + run.start, line,
                        run.attr);
    }
    const int cursorIndex = snap.cursorColumn - snap.rect.column;
    if (snap.cursorSize > 0 && snap.cursorLine == line && cursorIndex >= 0 && cursorIndex < width) {
        const int background = cells[cursorIndex].attr >> 4;
        // Backgrounds 0 and 1 get a white cursor bar; every other background gets a black one.
        if (background <= 1)
            cairo_set_source_rgb(m_cr, 1, 1, 1);
        else
            cairo_set_source_rgb(m_cr, 0, 0, 0);
        // cursorSize is a percentage capped at 100: 25 on a 16-pixel cell gives a 4-pixel bar at
        // the bottom of the cell.
        const int h = m_metrics.cellHeight * std::min(snap.cursorSize, 100) / 100;
        const TPixelRect cell = PixelsOf({snap.cursorColumn, line, 1, 1});
        cairo_rectangle(m_cr, cell.x, cell.y + cell.height - h, cell.width, h);
        cairo_fill(m_cr);
    }
    cairo_restore(m_cr);
}

void CCellPainter::DrawRunText(const TCell* cells, int count, int column, int line, uint8_t attr) {
    m_text.clear();
    // m_text, the run as UTF-8, is the cache key and also the text ShapeRun hands to Pango, so it
    // must be built before ShapeRun is called.
    for (int i = 0; i < count; ++i)
        AppendUtf8(m_text, cells[i].ch);
    const TShapedRun* shaped = m_shapedRuns.Find(m_text);
    if (!shaped) shaped = ShapeRun(cells, count);
    if (!shaped) return;
    const int cellW = m_metrics.cellWidth * PANGO_SCALE;
    const TPixelRect origin = PixelsOf({column, line, count, 1});
    SetColour(attr & 15);
    const double baseline = origin.y + static_cast<double>(m_baseline) / PANGO_SCALE;
    // Segment offsets are in Pango units relative to the run's left edge and its baseline.
    for (const TShapedSegment& s : shaped->segments) {
        cairo_move_to(m_cr, origin.x + static_cast<double>(s.x) / PANGO_SCALE,
                      baseline + static_cast<double>(s.y) / PANGO_SCALE);
        pango_cairo_show_glyph_string(m_cr, s.font, s.glyphs);
    }
    for (const TWideGlyph& w : shaped->wide) {
        const TPixelRect cell = PixelsOf({column + w.cell, line, 1, 1});
        cairo_save(m_cr);
        cairo_rectangle(m_cr, cell.x, cell.y, cell.width, cell.height);
        cairo_clip(m_cr);
        cairo_translate(m_cr, cell.x, baseline);
        // Squeezed rather than cut, so the character stays recognisable.
        cairo_scale(m_cr, static_cast<double>(cellW) / w.naturalWidth, 1.0);
        PangoGlyphInfo info{};
        info.glyph = w.glyph;
        info.geometry.width = w.naturalWidth;
        info.attr.is_cluster_start = 1;
        int cluster = 0;
        // A one-glyph string is built on the stack so that the glyph can be shown alone under this
        // clip and scale.
        PangoGlyphString one{};
        one.num_glyphs = 1;
        one.glyphs = &info;
        one.log_clusters = &cluster;
        cairo_move_to(m_cr, 0, 0);
        pango_cairo_show_glyph_string(m_cr, w.font, &one);
        cairo_restore(m_cr);
    }
}

const TShapedRun* CCellPainter::ShapeRun(const TCell* cells, int count) {
    m_byteToCell.clear();
    size_t byte = 0;
    for (int i = 0; i < count; ++i) {
        // m_byteToCell gets one entry per UTF-8 byte, giving its cell: "aé" gives [0, 1, 1].
        const size_t next = byte + Utf8Length(cells[i].ch);
        m_byteToCell.insert(m_byteToCell.end(), next - byte, i);
        byte = next;
    }
    pango_layout_set_text(m_layout, m_text.data(), static_cast<int>(m_text.size()));
    PangoLayoutLine* layoutLine = pango_layout_get_line_readonly(m_layout, 0);
    // Auto direction is off and the text is one run of cells, so only the first layout line is
    // read.
    if (!layoutLine) return nullptr;
    std::vector<TWideGlyph> wide =
        PlaceGlyphsInCells(layoutLine, m_byteToCell, m_metrics.cellWidth * PANGO_SCALE);
    // The returned pointer refers to the cache entry and is valid only until the cache is cleared.
    return &m_shapedRuns.Store(m_text, layoutLine, std::move(wide));
}
