// The off-screen image of the console: a cairo image surface of the whole grid
// at the window's device scale, into which cells are rendered per line and per
// attribute run with pangocairo. Every character is drawn inside its own cell
// (see glyph_placement.h); backgrounds are exact cell rectangles; the cursor
// is a bar at the bottom of its cell. Used on the GTK thread only.
#pragma once

#include "console/colours.h"
#include "console/console.h"
#include "console/gtk/shaped_run_cache.h"
#include "console/pending_damage.h"

#include <array>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

struct TPixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class CCellPainter {
public:
    CCellPainter();
    ~CCellPainter();
    CCellPainter(const CCellPainter&) = delete;
    CCellPainter& operator=(const CCellPainter&) = delete;

    // Loads the font through `context` (which carries the screen's resolution
    // and font options) and measures a cell from the glyph "A". Keeps the
    // previous font when the family is empty or the size is 0.
    TFontMetrics SetFont(PangoContext* context, const std::string& family, int size);
    TFontMetrics Metrics() const { return m_metrics; }
    // (Re)creates the image for columns x lines cells at `scale` device
    // pixels per pixel, filled with black. Returns true when it was recreated.
    bool SetGrid(int columns, int lines, int scale);
    void SetPalette(const std::array<TRgb16, 16>& palette) { m_palette = palette; }

    // Moves pixels as the cell buffer moved; the vacated lines are redrawn by
    // the caller.
    void Scroll(const TScrollOp& op);
    // Renders the cells of a snapshot (any rectangle) with the cursor.
    void Draw(const CConsole::TDrawSnapshot& snapshot);

    TPixelRect PixelsOf(const TCellRect& cells) const;
    cairo_surface_t* Surface() const { return m_surface; }
    int Columns() const { return m_columns; }
    int Lines() const { return m_lines; }
    int PixelWidth() const { return m_columns * m_metrics.cellWidth; }
    int PixelHeight() const { return m_lines * m_metrics.cellHeight; }

private:
    void DrawLine(const CConsole::TDrawSnapshot& snapshot, int row);
    void DrawRunText(const TCell* cells, int count, int column, int line, uint8_t attr);
    // Shapes m_text (the UTF-8 of `cells`) and caches the placed glyphs.
    const TShapedRun* ShapeRun(const TCell* cells, int count);
    void SetColour(int index);

    PangoContext* m_context = nullptr;
    PangoFontDescription* m_font = nullptr;
    PangoLayout* m_layout = nullptr;
    std::string m_family = "DejaVu Sans Mono";
    int m_size = 12;
    TFontMetrics m_metrics;
    int m_baseline = 0; // Pango units from the top of a cell
    int m_columns = 0, m_lines = 0, m_scale = 1;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    std::array<TRgb16, 16> m_palette{};
    CShapedRunCache m_shapedRuns;
    bool m_contextStale = true;   // m_context not yet updated for m_cr
    unsigned m_contextSerial = 0; // of m_context when m_shapedRuns was filled
    std::string m_text;           // reused per run: no allocation per call
    std::vector<int> m_byteToCell;
};
