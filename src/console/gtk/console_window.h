// The console's top-level GTK window and its drawing area. The window turns
// keyboard, input-method, mouse, wheel, map/unmap and close events into calls
// of the console's front-end entry points; the drawing area paints the cell
// painter's image. Lives on the GTK thread only; the console pointer may be
// null until the front-end is attached, and input is dropped until then.
#pragma once

#include "console/console.h"
#include "console/gtk/cell_painter.h"

#include <atomic>
#include <gtk/gtk.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

class CConsoleDrawingArea : public Gtk::DrawingArea {
public:
    explicit CConsoleDrawingArea(const CCellPainter& painter);
    void SetConsole(CConsole* console) { m_console = console; }

protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_button_press_event(GdkEventButton* event) override;
    bool on_button_release_event(GdkEventButton* event) override;
    bool on_motion_notify_event(GdkEventMotion* event) override;
    bool on_scroll_event(GdkEventScroll* event) override;

private:
    const CCellPainter& m_painter;
    CConsole* m_console = nullptr;
};

class CConsoleWindow : public Gtk::Window {
public:
    explicit CConsoleWindow(const CCellPainter& painter);
    ~CConsoleWindow() override;

    void SetConsole(CConsole* console);
    CConsoleDrawingArea& Area() { return m_area; }
    // Sizes the window to the painter's image and moves it back on screen
    // when it would stick out at the right or bottom.
    void FitToGrid(int pixelWidth, int pixelHeight);

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_key_release_event(GdkEventKey* event) override;
    bool on_delete_event(GdkEventAny* event) override;
    bool on_map_event(GdkEventAny* event) override;
    bool on_unmap_event(GdkEventAny* event) override;
    bool on_focus_in_event(GdkEventFocus* event) override;
    bool on_focus_out_event(GdkEventFocus* event) override;

private:
    bool HandleKey(GdkEventKey* event, bool press);
    static void OnCommit(GtkIMContext* context, const char* text, gpointer self);

    CConsoleDrawingArea m_area;
    CConsole* m_console = nullptr;
    GtkIMContext* m_im = nullptr; // created on the first key event
};
