#include "shell/dump_signal.h"

#include "console/diagnostics.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end for the handler; -1 when no handler is installed.
volatile sig_atomic_t g_wakeFd = -1;
struct sigaction g_previous {};

constexpr char kDump = 'D';
constexpr char kQuit = 'Q';

extern "C" void OnDumpSignal(int) {
    const int saved = errno;
    const int fd = g_wakeFd;
    if (fd >= 0) {
        const char c = kDump;
        // A full pipe already holds a pending request: dropping this one is fine.
        [[maybe_unused]] ssize_t n = write(fd, &c, 1);
    }
    errno = saved;
}

} // namespace

CDumpOnSignal::CDumpOnSignal() {
    const char* path = std::getenv("OX_SCREEN_DUMP");
    if (!path || !*path) return;
    if (pipe2(m_pipe, O_CLOEXEC) != 0) return;
    fcntl(m_pipe[1], F_SETFL, O_NONBLOCK);
    m_thread = std::thread([this] { Watch(); });
    g_wakeFd = m_pipe[1];
    struct sigaction sa {};
    sa.sa_handler = OnDumpSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, &g_previous);
    m_active = true;
}

CDumpOnSignal::~CDumpOnSignal() {
    if (m_active) sigaction(SIGUSR1, &g_previous, nullptr);
    g_wakeFd = -1;
    if (m_thread.joinable()) {
        const char c = kQuit;
        while (write(m_pipe[1], &c, 1) < 0 && (errno == EINTR || errno == EAGAIN)) {
        }
        m_thread.join();
    }
    for (int fd : m_pipe)
        if (fd >= 0) close(fd);
}

void CDumpOnSignal::SetConsole(const CConsole* console) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_console = console;
}

void CDumpOnSignal::Watch() {
    for (;;) {
        char c = 0;
        const ssize_t n = read(m_pipe[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == kQuit) return;
        // A failed dump leaves the old file; the test waiting for it times out
        // with its own message.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_console) [[maybe_unused]]
            const bool written = WriteScreenDumpToEnv(*m_console);
    }
}
