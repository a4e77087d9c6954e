// The GTK thread: it initialises GTK for the X display, runs the main loop and
// is the only thread that ever calls into GTK, GDK, Pango or cairo for the
// window. Other threads hand it work with Post (fire and forget) or Call (wait
// for the result). Work posted after Quit is dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

class CGtkLoop {
public:
    CGtkLoop() = default;
    ~CGtkLoop(); // quits and joins
    CGtkLoop(const CGtkLoop&) = delete;
    CGtkLoop& operator=(const CGtkLoop&) = delete;

    // Starts the thread, opens the display and runs `setup` on the GTK thread
    // before the loop starts. False, with a one-line reason, when there is no
    // usable display or setup fails (setup returns false and sets the reason).
    [[nodiscard]] bool Start(std::function<bool(std::string& error)> setup, std::string& error);
    // Stops the loop after running `teardown` on the GTK thread; joins it.
    void Quit(std::function<void()> teardown);

    // Queues work for the GTK thread; never runs it before returning.
    void Post(std::function<void()> work);
    // Runs work on the GTK thread and waits for it (runs it at once when
    // called on the GTK thread). False when the loop is not running.
    bool Call(const std::function<void()>& work);
    bool OnGtkThread() const;
    bool Running() const;

private:
    struct TShared;
    std::shared_ptr<TShared> m_shared;
    std::thread m_thread;
};
