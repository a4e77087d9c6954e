/*
 * Runs GTK on a dedicated thread and lets other threads hand it closures. Start spawns the thread,
 * which initialises GTK for X11 and runs the caller's setup. The thread reports success or a
 * one-line reason through a promise that Start waits on, and only then enters gtk_main. Work
 * crosses threads as heap TWork items given to GLib sources: RunWork runs the closure only while
 * the shared running flag is true, and FreeWork deletes the item whether or not it ran. The
 * TShared block is held by the thread lambda, the loop object and every queued item, so a late
 * item still finds a live flag.
 */
#include "console/gtk/gtk_loop.h"

#include <atomic>
#include <cstdlib>
#include <future>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <mutex>

// Written on the GTK thread before the start promise is fulfilled, so readers on other threads see
// gtkThread and running once Start has returned.
struct CGtkLoop::TShared {
    std::atomic<bool> running{false};
    std::thread::id gtkThread;
};

namespace {

// keepAlive holds the TShared that `running` points into, so the pointer stays valid for as long
// as GLib keeps the item.
struct TWork {
    std::function<void()> fn;
    std::shared_ptr<void> keepAlive;
    std::atomic<bool>* running = nullptr;
};

// Returning G_SOURCE_REMOVE makes each item run at most once; GLib then calls FreeWork on it.
gboolean RunWork(gpointer data) {
    auto* work = static_cast<TWork*>(data);
    if (work->running->load()) work->fn();
    return G_SOURCE_REMOVE;
}

void FreeWork(gpointer data) {
    delete static_cast<TWork*>(data);
}

std::string DisplayProblem() {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY is reported the same way as an unset one.
    if (!display || !*display) return "no X display: the DISPLAY environment variable is not set";
    return std::string("cannot open the X display \"") + display + "\"";
}

} // namespace

CGtkLoop::~CGtkLoop() {
    // An object that never started, or whose Start failed, has no joinable thread, so this returns
    // at once.
    Quit({});
}

bool CGtkLoop::Start(std::function<bool(std::string&)> setup, std::string& error) {
    m_shared = std::make_shared<TShared>();
    auto started = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = started->get_future();
    auto shared = m_shared;
    m_thread = std::thread([shared, setup = std::move(setup), started]() {
        shared->gtkThread = std::this_thread::get_id();
        // The program draws for X11; xdotool and the screen tests rely on it.
        gdk_set_allowed_backends("x11");
        // Every early return fulfils the promise first; otherwise Start would block for ever in
        // result.get().
        if (!gtk_init_check(nullptr, nullptr)) {
            started->set_value(DisplayProblem());
            return;
        }
        Gtk::Main::init_gtkmm_internals();
        std::string why;
        if (!setup(why)) {
            started->set_value(why.empty() ? std::string("cannot create the window") : why);
            return;
        }
        // Set before signalling success, so Post and Call already accept work when Start returns
        // true.
        shared->running = true;
        started->set_value({});
        gtk_main();
    });
    error = result.get();
    if (!error.empty()) {
        // The thread has already fulfilled the promise and is returning, so the join is short;
        // resetting m_shared makes Running false.
        m_thread.join();
        m_shared.reset();
        return false;
    }
    return true;
}

void CGtkLoop::Quit(std::function<void()> teardown) {
    if (!m_thread.joinable()) return;
    if (m_shared && m_shared->running) {
        // Posted work still queued is dropped once running is false.
        Call([this, &teardown] {
            if (teardown) teardown();
            // Cleared before gtk_main_quit, so RunWork skips any item still queued behind this
            // one.
            m_shared->running = false;
            gtk_main_quit();
        });
    }
    // Waits until gtk_main returns and the thread lambda ends.
    m_thread.join();
}

void CGtkLoop::Post(std::function<void()> work) {
    if (!Running()) return;
    auto* w = new TWork{std::move(work), m_shared, &m_shared->running};
    // Always queued, even on the GTK thread: callers may hold locks that the
    // work takes again.
    g_idle_add_full(G_PRIORITY_DEFAULT, RunWork, w, FreeWork);
}

bool CGtkLoop::Call(const std::function<void()>& work) {
    if (!Running()) return false;
    // Running inline on the GTK thread avoids waiting on a future that only this same thread could
    // fulfil.
    if (OnGtkThread()) {
        work();
        return true;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The work item is the promise's only owner, so dropping it unrun breaks
    // the promise instead of leaving this thread waiting.
    auto* w = new TWork{[&work, done = std::move(done)] {
                            work();
                            done->set_value();
                        },
                        m_shared, &m_shared->running};
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, RunWork, w, FreeWork);
    try {
        // If the item is freed without running, its lambda and the promise it owns are destroyed,
        // and get throws future_error (broken promise).
        finished.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

bool CGtkLoop::OnGtkThread() const {
    // False before Start and after a failed Start, because m_shared is null then.
    return m_shared && m_shared->gtkThread == std::this_thread::get_id();
}

bool CGtkLoop::Running() const {
    return m_shared && m_shared->running;
}
