// SIGUSR1 -> screen dump, for the end-to-end tests and bug reports. The signal
// handler only writes a byte to a self-pipe; a watcher thread reads it and
// writes the dump ($OX_SCREEN_DUMP) on a normal thread. Installed only when
// the variable is set, and before the window appears, so an early signal is
// never fatal; requests while no console is attached are dropped. The
// destructor restores the previous disposition and joins the thread.
#pragma once

#include <mutex>
#include <thread>

class CConsole;

class CDumpOnSignal {
public:
    CDumpOnSignal();
    ~CDumpOnSignal();
    CDumpOnSignal(const CDumpOnSignal&) = delete;
    CDumpOnSignal& operator=(const CDumpOnSignal&) = delete;

    bool Active() const { return m_active; }
    // The console to dump (null: none). Waits for a dump in progress, so
    // after SetConsole(nullptr) the old console is no longer read.
    void SetConsole(const CConsole* console);

private:
    void Watch();

    std::mutex m_mutex; // held while dumping
    const CConsole* m_console = nullptr;
    bool m_active = false;
    int m_pipe[2] = {-1, -1};
    std::thread m_thread;
};
