// The painter's display-free parts: splitting a line into attribute runs and
// carrying pending damage across pixel scrolls.
#include "console/gtk/attribute_runs.h"
#include "console/pending_damage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<TCell> Cells(const std::u32string& text, const std::vector<uint8_t>& attrs) {
    std::vector<TCell> cells;
    for (size_t i = 0; i < text.size(); ++i)
        cells.push_back({text[i], attrs[i]});
    return cells;
}

std::string Describe(const std::vector<TAttributeRun>& runs) {
    std::string s;
    for (const TAttributeRun& r : runs)
        s += std::to_string(r.start) + "+" + std::to_string(r.length) + ":" +
             std::to_string(r.attr) + (r.blank ? "b " : " ");
    return s;
}

TEST(AttributeRunsTest, Cases) {
    struct Case {
        std::u32string text;
        std::vector<uint8_t> attrs;
        std::string expected;
    };
    const Case cases[] = {
        {U"abc", {0x17, 0x17, 0x17}, "0+3:23 "},
        // A space joins whatever foreground it has, if the background agrees.
        {U"a b", {0x17, 0x1E, 0x17}, "0+3:23 "},
        {U"a b", {0x17, 0x27, 0x17}, "0+1:23 1+1:39b 2+1:23 "},
        {U"ab", {0x17, 0x1E}, "0+1:23 1+1:30 "},
        // Leading spaces take the foreground of the first letter.
        {U"  x", {0x10, 0x10, 0x1E}, "0+3:30 "},
        {U"   ", {0x10, 0x12, 0x1F}, "0+3:16b "},
        {U"", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<TCell> cells = Cells(c.text, c.attrs);
        EXPECT_EQ(Describe(SplitAttributeRuns(cells.data(), static_cast<int>(cells.size()))),
                  c.expected);
    }
}

TEST(PendingDamageTest, SpansGrowAndClip) {
    CPendingDamage d;
    d.SetSize(10, 5);
    d.Take();
    EXPECT_TRUE(d.Empty());
    d.Add({2, 1, 3, 2});
    d.Add({8, 1, 5, 1}); // clipped at the right edge
    d.Add({0, 7, 3, 1}); // below the screen: nothing
    CPendingDamage::TWork w = d.Take();
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(w.lines[1].begin, 2);
    EXPECT_EQ(w.lines[1].end, 10);
    EXPECT_EQ(w.lines[2].begin, 2);
    EXPECT_EQ(w.lines[2].end, 5);
    EXPECT_EQ(w.lines[0].begin, w.lines[0].end);
    EXPECT_EQ(w.lines[4].begin, w.lines[4].end);
}

TEST(PendingDamageTest, StaleCellsFollowAScroll) {
    CPendingDamage d;
    d.SetSize(10, 5);
    d.Take();
    d.Add({3, 3, 2, 1});           // stale pixels on line 3
    d.AddScroll({0, 0, 10, 5}, 2); // move everything up two lines
    CPendingDamage::TWork w = d.Take();
    ASSERT_EQ(w.scrolls.size(), 1u);
    EXPECT_EQ(w.scrolls[0].count, 2);
    EXPECT_EQ(w.lines[1].begin, 3); // the stale pixels are now on line 1
    EXPECT_EQ(w.lines[1].end, 5);
    EXPECT_EQ(w.lines[3].end - w.lines[3].begin, 2);

    d.Add({0, 0, 1, 1});
    d.AddScroll({0, 0, 10, 5}, -1); // down: line 0 -> 1
    w = d.Take();
    EXPECT_EQ(w.lines[1].begin, 0);
    EXPECT_EQ(w.lines[1].end, 1);
}

TEST(PendingDamageTest, ScrollOfAWholeRectangleIsARepaint) {
    CPendingDamage d;
    d.SetSize(10, 5);
    d.Take();
    d.AddScroll({0, 1, 10, 2}, 2);
    CPendingDamage::TWork w = d.Take();
    EXPECT_TRUE(w.scrolls.empty());
    EXPECT_EQ(w.lines[1].end - w.lines[1].begin, 10);
    EXPECT_EQ(w.lines[2].end - w.lines[2].begin, 10);
    EXPECT_EQ(w.lines[0].end - w.lines[0].begin, 0);
}

} // namespace

// The painter draws shaped runs from its cache; what it draws must match
// Pango's own drawing of the placed line, on a miss and on a hit alike.
// Needs fonts but no display.
#include "console/gtk/cell_painter.h"
#include "console/gtk/glyph_placement.h"

#include <cstring>

namespace {

// Pixels of the image's first `height` rows, leaving out columns [skipFrom,
// skipTo) (a wide glyph, which Pango's line drawing leaves blank).
std::vector<uint32_t> Pixels(cairo_surface_t* s, int height, int skipFrom, int skipTo) {
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint32_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
            uint32_t p;
            std::memcpy(&p, data + static_cast<size_t>(y) * stride + x * 4u, 4);
            if (x < skipFrom || x >= skipTo) out.push_back(p & 0xFFFFFF);
        }
    return out;
}

TEST(CellPainterTest, CachedRunsDrawAsPangoDrawsTheLine) {
    PangoFontMap* fonts = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(fonts);
    // A line opening with a wide fallback glyph shifts the baseline of the
    // runs after it; the cached drawing must shift them alike.
    const std::u32string text = U"\u65E5 ab \u2192 \u03A9\u0301 fi -> \u0634\u0644 ok";
    const std::string utf8 = "\u65E5 ab \u2192 \u03A9\u0301 fi -> \u0634\u0644 ok";
    const int wideCell = 0;
    CCellPainter painter;
    const TFontMetrics m = painter.SetFont(context, "DejaVu Sans Mono", 12);
    ASSERT_GT(m.cellWidth, 0);
    const int columns = static_cast<int>(text.size());
    painter.SetGrid(columns, 1, 1);
    CConsole::TDrawSnapshot snap;
    snap.rect = {0, 0, columns, 1};
    for (char32_t ch : text)
        snap.cells.push_back({ch, 0x1F});

    // Reference: the same line placed in cells and drawn by Pango.
    cairo_surface_t* ref =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, painter.PixelWidth(), painter.PixelHeight());
    cairo_t* cr = cairo_create(ref);
    pango_cairo_update_context(cr, context);
    const std::array<TRgb16, 16> palette = BuildPalette();
    auto colour = [&](int i) {
        cairo_set_source_rgb(cr, palette[i].red / 65535.0, palette[i].green / 65535.0,
                             palette[i].blue / 65535.0);
    };
    colour(1);
    cairo_paint(cr);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Mono 12");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_text(layout, "A", 1);
    const int baseline = pango_layout_get_baseline(layout);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    std::vector<int> byteToCell;
    for (size_t i = 0, cell = 0; i < utf8.size(); ++i) {
        if (i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++cell;
        byteToCell.push_back(static_cast<int>(cell));
    }
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    const std::vector<TWideGlyph> wide =
        PlaceGlyphsInCells(line, byteToCell, m.cellWidth * PANGO_SCALE);
    ASSERT_EQ(wide.size(), 1u);
    ASSERT_EQ(wide[0].cell, wideCell);
    colour(15);
    cairo_move_to(cr, 0, static_cast<double>(baseline) / PANGO_SCALE);
    pango_cairo_show_layout_line(cr, line);
    const int skipFrom = wideCell * m.cellWidth, skipTo = skipFrom + m.cellWidth;
    const std::vector<uint32_t> expected = Pixels(ref, m.cellHeight, skipFrom, skipTo);

    for (const char* pass : {"shaped", "cached"}) {
        painter.Draw(snap);
        EXPECT_TRUE(Pixels(painter.Surface(), m.cellHeight, skipFrom, skipTo) == expected) << pass;
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(ref);
    g_object_unref(context);
}

} // namespace
