/*
 * Connects GTK's events to the console's front-end entry points and shows the cell painter's
 * image. The drawing area copies the painter's surface into the window on each draw and forwards
 * button, motion and wheel events with their window coordinates and modifier state. The window
 * forwards keys, the close request, map/unmap and focus changes. Both hold a console pointer that
 * SetConsole fills; while it is null, the input handlers drop their events. The input method
 * context is created on the first key, and its commit signal carries composed text to the console
 * through OnCommit.
 */
#include "console/gtk/console_window.h"

#include <algorithm>
#include <gdkmm/display.h>
#include <gdkmm/monitor.h>

CConsoleDrawingArea::CConsoleDrawingArea(const CCellPainter& painter) : m_painter(painter) {
    // A drawing area gets no button, motion or scroll events unless these masks are added.
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON_MOTION_MASK |
               Gdk::SCROLL_MASK);
}

bool CConsoleDrawingArea::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    cairo_surface_t* image = m_painter.Surface();
    cairo_t* c = cr->cobj();
    // The painter has no image until its grid is set, so the area is painted black instead.
    if (!image) {
        cairo_set_source_rgb(c, 0, 0, 0);
        cairo_paint(c);
        return true;
    }
    cairo_set_source_surface(c, image, 0, 0);
    // Whole device pixels: no smoothing between image and window.
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
    cairo_paint(c);
    return true;
}

bool CConsoleDrawingArea::on_button_press_event(GdkEventButton* e) {
    if (!m_console) return true;
    // GDK sends a plain GDK_BUTTON_PRESS before a GDK_2BUTTON_PRESS, so a double click reaches the
    // console as Press, then DoublePress. Triple presses are ignored.
    if (e->type == GDK_BUTTON_PRESS)
        m_console->HandleButton(CConsole::ButtonKind::Press, static_cast<int>(e->button), e->x,
                                e->y, e->state);
    else if (e->type == GDK_2BUTTON_PRESS)
        m_console->HandleButton(CConsole::ButtonKind::DoublePress, static_cast<int>(e->button),
                                e->x, e->y, e->state);
    return true;
}

bool CConsoleDrawingArea::on_button_release_event(GdkEventButton* e) {
    if (m_console)
        m_console->HandleButton(CConsole::ButtonKind::Release, static_cast<int>(e->button), e->x,
                                e->y, e->state);
    return true;
}

bool CConsoleDrawingArea::on_motion_notify_event(GdkEventMotion* e) {
    if (!m_console) return true;
    // held is a bitmask of 1 for button 1 and 2 for button 3, so a drag with both held gives 3.
    // The middle button is not reported.
    int held = 0;
    if (e->state & GDK_BUTTON1_MASK) held |= 1;
    if (e->state & GDK_BUTTON3_MASK) held |= 2;
    m_console->HandleMotion(e->x, e->y, e->state, held);
    return true;
}

bool CConsoleDrawingArea::on_scroll_event(GdkEventScroll* e) {
    if (!m_console) return true;
    // Only discrete up and down steps are forwarded, as +1 and -1. Smooth and horizontal scroll
    // events are dropped.
    if (e->direction == GDK_SCROLL_UP)
        m_console->HandleWheel(1, e->x, e->y, e->state);
    else if (e->direction == GDK_SCROLL_DOWN)
        m_console->HandleWheel(-1, e->x, e->y, e->state);
    return true;
}

CConsoleWindow::CConsoleWindow(const CCellPainter& painter) : m_area(painter) {
    set_title("OX/L");
    // The user cannot resize the window; its size comes from FitToGrid.
    set_resizable(false);
    add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK | Gdk::FOCUS_CHANGE_MASK);
    set_can_focus(true);
    add(m_area);
    m_area.show();
}

CConsoleWindow::~CConsoleWindow() {
    // m_im holds the reference from gtk_im_multicontext_new. It stays null if no key ever arrived.
    if (m_im) g_object_unref(m_im);
}

void CConsoleWindow::SetConsole(CConsole* console) {
    m_console = console;
    m_area.SetConsole(console);
}

void CConsoleWindow::FitToGrid(int width, int height) {
    m_area.set_size_request(width, height);
    resize(width, height);
    int x = 0, y = 0;
    get_position(x, y);
    Glib::RefPtr<Gdk::Display> display = get_display();
    Gdk::Rectangle screen(0, 0, 0, 0);
    // This uses the window's own monitor once it is realised, and the primary monitor before that.
    // If neither is found, it falls back to the first monitor; with no monitor at all, the window
    // is not moved.
    Glib::RefPtr<Gdk::Monitor> monitor = get_window() ? display->get_monitor_at_window(get_window())
                                                      : display->get_primary_monitor();
    if (!monitor && display->get_n_monitors() > 0) monitor = display->get_monitor(0);
    if (!monitor) return;
    monitor->get_workarea(screen);
    const int right = screen.get_x() + screen.get_width();
    const int bottom = screen.get_y() + screen.get_height();
    int nx = x, ny = y;
    // Only the right and bottom edges are checked. For example, with a work area ending at 1920, x
    // = 1500 and width = 640, 2140 > 1920 gives nx = 1280. A window wider than the work area goes
    // to x = 0.
    if (x + width > right) nx = std::max(0, right - width);
    if (y + height > bottom) ny = std::max(0, bottom - height);
    if (nx != x || ny != y) move(nx, ny);
}

bool CConsoleWindow::HandleKey(GdkEventKey* e, bool press) {
    if (!m_im) {
        m_im = gtk_im_multicontext_new();
        gtk_im_context_set_client_window(m_im, get_window() ? get_window()->gobj() : nullptr);
        g_signal_connect(m_im, "commit", G_CALLBACK(&CConsoleWindow::OnCommit), this);
        // The window's earlier focus-in event found no context, so focus is given to the context
        // at once.
        gtk_im_context_focus_in(m_im);
    }
    if (!m_console) return true;
    TKeyInput in;
    in.keyval = e->keyval;
    in.gdkState = e->state;
    in.hardwareKeycode = e->hardware_keycode;
    in.press = press;
    in.unicode = gdk_keyval_to_unicode(e->keyval);
    // The console's answer decides whether a press also goes to the input method. Text that the
    // method composes comes back through OnCommit.
    const bool toInputMethod = m_console->HandleKeyNeedsInputMethod(in);
    // Releases go to the input method too: some methods finish on them.
    if (toInputMethod || !press) gtk_im_context_filter_keypress(m_im, e);
    // Returning true keeps GTK's default key handling, such as focus moves, from running.
    return true;
}

void CConsoleWindow::OnCommit(GtkIMContext*, const char* text, gpointer self) {
    auto* window = static_cast<CConsoleWindow*>(self);
    // self is the window pointer passed to g_signal_connect, and text is the UTF-8 text the input
    // method produced.
    if (window->m_console && text) window->m_console->HandleCommit(text);
}

bool CConsoleWindow::on_key_press_event(GdkEventKey* e) {
    return HandleKey(e, true);
}
bool CConsoleWindow::on_key_release_event(GdkEventKey* e) {
    return HandleKey(e, false);
}

bool CConsoleWindow::on_delete_event(GdkEventAny*) {
    // The window stays; the program's own quit logic decides.
    if (m_console) m_console->HandleClose();
    return true;
}

bool CConsoleWindow::on_map_event(GdkEventAny* e) {
    if (m_console) m_console->HandleMap();
    // The event is chained to Gtk::Window so GTK's own map and unmap handling still runs.
    return Gtk::Window::on_map_event(e);
}

bool CConsoleWindow::on_unmap_event(GdkEventAny* e) {
    if (m_console) m_console->HandleUnmap();
    return Gtk::Window::on_unmap_event(e);
}

bool CConsoleWindow::on_focus_in_event(GdkEventFocus* e) {
    // Focus changes are passed on only once the context exists.
    if (m_im) gtk_im_context_focus_in(m_im);
    return Gtk::Window::on_focus_in_event(e);
}

bool CConsoleWindow::on_focus_out_event(GdkEventFocus* e) {
    if (m_im) gtk_im_context_focus_out(m_im);
    return Gtk::Window::on_focus_out_event(e);
}
