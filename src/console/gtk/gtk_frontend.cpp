/*
 * Runs the console's window on a GTK thread owned by m_loop and hands each IConsoleFrontend call
 * from the application thread to that thread. Damage from Invalidate, Scroll, Resize, Attach and
 * scale changes collects in m_damage under m_mutex. ScheduleRender keeps at most one Render posted
 * at a time. Render copies the damaged cells through CollectRepaint, replays scrolls and redraws
 * snapshots into the painter's image, then queues the matching window areas for painting.
 * m_console is guarded by m_mutex and read by Render; m_gtkConsole is used only on the GTK thread,
 * for input and blinking. Resize, Flush, WindowId and GetClipboard wait through m_loop.Call; the
 * other requests post their work and return.
 */
#include "console/gtk/gtk_frontend.h"

#include "console/gtk/cell_painter.h"
#include "console/gtk/console_window.h"

#include <gdk/gdkx.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/clipboard.h>

namespace {

// Every tick asks the console whether the cursor's blink state changed; only then is the cursor
// cell invalidated.
constexpr unsigned kBlinkIntervalMs = 100;

std::vector<Glib::RefPtr<Gdk::Pixbuf>> LoadIcons(const std::vector<std::string>& files) {
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
    for (const std::string& f : files) {
        GError* error = nullptr;
        // On failure the call returns null and sets error, which is freed here, so unreadable
        // files are skipped without a message.
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(f.c_str(), &error);
        if (pixbuf)
            icons.push_back(Glib::wrap(pixbuf));
        else if (error)
            g_error_free(error); // a missing icon is not worth a message
    }
    return icons;
}

} // namespace

CGtkFrontend::CGtkFrontend() = default;

CGtkFrontend::~CGtkFrontend() {
    Stop();
}

std::unique_ptr<CGtkFrontend> CGtkFrontend::Start(std::string& error) {
    // new is used because the constructor is private, out of reach of std::make_unique.
    std::unique_ptr<CGtkFrontend> frontend(new CGtkFrontend);
    CGtkFrontend* self = frontend.get();
    if (!frontend->m_loop.Start([self](std::string& why) { return self->Setup(why); }, error))
        return nullptr;
    return frontend;
}

bool CGtkFrontend::Setup(std::string& error) {
    m_painter = std::make_unique<CCellPainter>();
    m_window = std::make_unique<CConsoleWindow>(*m_painter);
    Glib::RefPtr<Pango::Context> context = m_window->Area().create_pango_context();
    // An empty family and a size of 0 keep the painter's default font. Metrics of 0 mean no font
    // could be loaded.
    const TFontMetrics m = m_painter->SetFont(context->gobj(), {}, 0);
    if (m.cellWidth <= 0 || m.cellHeight <= 0) {
        error = "cannot load the console font";
        // GTK objects must die on this thread, which is about to end.
        m_window.reset();
        // The painter goes after the window, because the window's drawing area holds a reference
        // to it.
        m_painter.reset();
        return false;
    }
    // The device scale is known for sure only once the area is placed, and
    // changes when the window moves to a screen of another scale.
    m_window->Area().signal_size_allocate().connect([this](Gtk::Allocation&) { FollowScale(); });
    m_window->Area().property_scale_factor().signal_changed().connect([this] { FollowScale(); });
    m_window->show();
    // The callback returns G_SOURCE_CONTINUE, so the timer repeats until Stop removes it.
    m_blinkSource = g_timeout_add(
        kBlinkIntervalMs,
        [](gpointer self) -> gboolean { return static_cast<CGtkFrontend*>(self)->BlinkTick(); },
        this);
    return true;
}

void CGtkFrontend::FollowScale() {
    // The columns and lines stay the same and only the scale follows the area. Size allocations
    // come often, and SetGrid returns false when it did not recreate the image. Only a new image,
    // which starts black, needs every cell redrawn.
    if (!m_painter->SetGrid(m_painter->Columns(), m_painter->Lines(),
                            m_window->Area().get_scale_factor()))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_damage.AddAll();
    ScheduleRender();
}

void CGtkFrontend::Attach(CConsole* console) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The whole grid is marked damaged, so the first Render draws every cell of the new
        // console.
        m_console = console;
        m_damage.AddAll();
    }
    m_loop.Call([this, console] {
        m_gtkConsole = console;
        m_window->SetConsole(console);
    });
    ScheduleRender();
}

void CGtkFrontend::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_console is cleared first, so a Render that runs after this returns before touching the
        // console.
        m_console = nullptr;
    }
    m_loop.Quit([this] {
        // The blink timer is removed so BlinkTick cannot reach the console during teardown.
        if (m_blinkSource) g_source_remove(m_blinkSource);
        m_blinkSource = 0;
        m_gtkConsole = nullptr;
        if (m_window) {
            m_window->SetConsole(nullptr);
            m_window->hide();
        }
        m_window.reset();
        m_painter.reset();
    });
}

void CGtkFrontend::Flush() {
    m_loop.Call([this] {
        Render();
        // gdk_display_sync waits until the X server has processed every request sent so far.
        gdk_display_sync(gdk_display_get_default());
    });
}

unsigned long CGtkFrontend::WindowId() {
    unsigned long id = 0;
    m_loop.Call([this, &id] {
        // id stays 0 while the window is not realised.
        if (m_window && m_window->get_window())
            id = gdk_x11_window_get_xid(m_window->get_window()->gobj());
    });
    return id;
}

TFontMetrics CGtkFrontend::Resize(int columns, int lines, const std::string& fontFamily,
                                  int fontSize) {
    TFontMetrics metrics;
    m_loop.Call([&] {
        Glib::RefPtr<Pango::Context> context = m_window->Area().create_pango_context();
        // The font is set before the grid, because SetGrid and FitToGrid size the image and the
        // window from the new cell metrics.
        metrics = m_painter->SetFont(context->gobj(), fontFamily, fontSize);
        m_painter->SetGrid(columns, lines, m_window->Area().get_scale_factor());
        m_window->FitToGrid(m_painter->PixelWidth(), m_painter->PixelHeight());
    });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_damage.SetSize(columns, lines);
    ScheduleRender();
    return metrics;
}

void CGtkFrontend::Invalidate(const TCellRect& rect) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_damage.Add(rect);
    ScheduleRender();
}

void CGtkFrontend::Scroll(const TCellRect& rect, int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_damage.AddScroll(rect, count);
    ScheduleRender();
}

// Called with m_mutex held.
void CGtkFrontend::ScheduleRender() {
    // Damage that arrives while a Render is already posted joins the pending damage instead of
    // posting again. Empty damage posts nothing.
    if (m_renderScheduled || m_damage.Empty()) return;
    m_renderScheduled = true;
    m_loop.Post([this] { Render(); });
}

void CGtkFrontend::Render() {
    CConsole* console = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is cleared before collecting, so damage added during this pass schedules
        // another one.
        m_renderScheduled = false;
        console = m_console;
        if (!console || !m_painter) return;
    }
    // One copy of every damaged cell, taken in one hold of the console lock;
    // painting happens afterwards, without it.
    const TRepaint repaint = CollectRepaint(*console, m_damage, m_mutex);
    const int cellW = m_painter->Metrics().cellWidth, cellH = m_painter->Metrics().cellHeight;
    // Scrolls are replayed before snapshots are drawn, because the lines vacated by a scroll are
    // redrawn from the snapshots.
    for (const TScrollOp& op : repaint.scrolls) {
        m_painter->Scroll(op);
        const TPixelRect px = m_painter->PixelsOf(op.rect);
        m_window->Area().queue_draw_area(px.x, px.y, px.width, px.height);
    }
    for (const CConsole::TDrawSnapshot& snapshot : repaint.snapshots) {
        m_painter->Draw(snapshot);
        m_window->Area().queue_draw_area(snapshot.rect.column * cellW, snapshot.rect.line * cellH,
                                         snapshot.rect.width * cellW, cellH);
    }
}

bool CGtkFrontend::BlinkTick() {
    if (m_gtkConsole && m_gtkConsole->BlinkTick()) {
        int column = 0, line = 0;
        m_gtkConsole->GetCursorPos(column, line);
        // Invalidate takes m_mutex itself, which is not held on this path.
        Invalidate({column, line, 1, 1});
    }
    return G_SOURCE_CONTINUE;
}

void CGtkFrontend::SetTitle(const std::string& utf8Title) {
    m_loop.Post([this, utf8Title] {
        if (m_window) m_window->set_title(utf8Title);
    });
}

void CGtkFrontend::SetIcon(const std::string& fileName) {
    SetIconList({fileName});
}

void CGtkFrontend::SetIconList(const std::vector<std::string>& fileNames) {
    m_loop.Post([this, fileNames] {
        if (!m_window) return;
        std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons = LoadIcons(fileNames);
        // If no icon could be loaded, the window keeps its current icons.
        if (!icons.empty()) m_window->set_icon_list(icons);
    });
}

void CGtkFrontend::Beep() {
    m_loop.Post([] { gdk_display_beep(gdk_display_get_default()); });
}

void CGtkFrontend::SetClipboard(const std::string& utf8) {
    m_loop.Post([utf8] { Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text(utf8); });
}

std::string CGtkFrontend::GetClipboard() {
    std::string text;
    m_loop.Call([&text] {
        Glib::RefPtr<Gtk::Clipboard> clipboard = Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD);
        // The wait_ calls run a nested main loop until the clipboard owner replies, while the
        // application thread stays blocked in Call.
        if (clipboard->wait_is_text_available()) text = clipboard->wait_for_text();
    });
    return text;
}
