// The GTK front-end of the console: a real X11 window showing the cell grid.
// Start() launches the GTK thread (gtk_loop.h) and creates the window there;
// every IConsoleFrontend request from the application thread is handed to
// that thread. Drawing requests are coalesced (pending_damage.h) and rendered
// in one idle pass, reading cells through CConsole::SnapshotForDraw; only
// Resize, GetClipboard and Flush wait for the GTK thread. Stop() must run
// before the console is destroyed: after it no request touches the console.
#pragma once

#include "console/console.h"
#include "console/frontend.h"
#include "console/gtk/gtk_loop.h"
#include "console/pending_damage.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCellPainter;
class CConsoleWindow;

class CGtkFrontend : public IConsoleFrontend {
public:
    // Opens the display and shows the window; null with a one-line reason
    // (naming the display problem) on failure.
    static std::unique_ptr<CGtkFrontend> Start(std::string& error);
    ~CGtkFrontend() override;

    // Connects input and drawing to the console; until then input is dropped.
    void Attach(CConsole* console);
    // Tears the window down and joins the GTK thread. Idempotent.
    void Stop();
    // Waits until everything requested so far is rendered and painted.
    void Flush();
    // X window id of the top-level window (0 when not realised).
    unsigned long WindowId();

    TFontMetrics Resize(int columns, int lines, const std::string& fontFamily,
                        int fontSize) override;
    void Invalidate(const TCellRect& rect) override;
    void Scroll(const TCellRect& rect, int count) override;
    void SetTitle(const std::string& utf8Title) override;
    void SetIcon(const std::string& fileName) override;
    void SetIconList(const std::vector<std::string>& fileNames) override;
    void Beep() override;
    void SetClipboard(const std::string& utf8) override;
    std::string GetClipboard() override;
    bool CanDeliverEvents() const override { return true; }

private:
    CGtkFrontend();
    bool Setup(std::string& error); // GTK thread
    void ScheduleRender();
    void Render();      // GTK thread
    bool BlinkTick();   // GTK thread, every 100 ms
    void FollowScale(); // GTK thread: image at the window's device scale

    CGtkLoop m_loop;
    // GTK-thread objects.
    std::unique_ptr<CCellPainter> m_painter;
    std::unique_ptr<CConsoleWindow> m_window;
    CConsole* m_gtkConsole = nullptr;
    unsigned m_blinkSource = 0;

    // Shared with the application thread.
    std::mutex m_mutex;
    CPendingDamage m_damage;
    bool m_renderScheduled = false;
    CConsole* m_console = nullptr;
};
