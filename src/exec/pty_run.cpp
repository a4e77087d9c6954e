// The pseudo-terminal run loop.
#include "exec/pty_run.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bounds how long the child's exit can go unnoticed when no output or input arrives.
constexpr int kPollMs = 100;
// One read takes at most this much and hands it to the peer as one chunk.
constexpr size_t kReadSize = 65535;

// Owns one descriptor, or -1 for none, and closes it on destruction or Reset.
class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    void Close() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }

private:
    int m_fd;
};

// Holds SIGCHLD back in this thread for the run: the child's end is found by
// polling, not by a handler.
class CBlockChildSignal {
public:
    // Only this thread's mask changes, and the previous mask comes back when the run ends.
    CBlockChildSignal() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGCHLD);
        pthread_sigmask(SIG_BLOCK, &set, &m_old);
    }
    ~CBlockChildSignal() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
    CBlockChildSignal(const CBlockChildSignal&) = delete;
    CBlockChildSignal& operator=(const CBlockChildSignal&) = delete;

private:
    sigset_t m_old;
};

// The window size is set when the pair is opened, so the child sees the terminal size from its
// first read.
bool OpenPair(int columns, int lines, CFd& master, CFd& slave) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(lines);
    int m = -1, s = -1;
    if (openpty(&m, &s, nullptr, nullptr, &ws) != 0) return false;
    master.Reset(m);
    slave.Reset(s);
    // Both ends are close-on-exec, and the child gets the slave only through the dup2 onto 0 to 2.
    // The master is non-blocking so that reads and writes in the loop never stall.
    fcntl(m, F_SETFD, FD_CLOEXEC);
    fcntl(s, F_SETFD, FD_CLOEXEC);
    fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
    // Backspace sends byte 8: the line discipline erases with it too.
    struct termios t;
    if (tcgetattr(s, &t) == 0) {
        t.c_cc[VERASE] = 8;
        tcsetattr(s, TCSANOW, &t);
    }
    return true;
}

// The new session plus TIOCSCTTY make the slave the child's controlling terminal before the exec.
[[noreturn]] void ChildSide(const CChildSpec& spec, int master, int slave) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    close(master);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    spec.ExecInChild();
}

// A child ended by a signal gives -1.
int ResultOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

} // namespace

TPtyOutcome RunOnPty(const CChildSpec& spec, int columns, int lines, IPtyPeer& peer) {
    TPtyOutcome outcome;
    CFd master, slave;
    if (!OpenPair(columns, lines, master, slave)) {
        outcome.ptyFailed = true;
        return outcome;
    }
    CBlockChildSignal blocked;
    // The child closes its end once the terminal is its controlling one:
    // input (a quick Ctrl+C) waits until a signal can reach it.
    int ready[2] = {-1, -1};
    // The write end is close-on-exec, so it closes when the child's exec succeeds. If the pipe
    // fails, both ends are -1 and the parent does not wait.
    if (pipe2(ready, O_CLOEXEC) != 0) ready[0] = ready[1] = -1;
    CFd readyRead(ready[0]), readyWrite(ready[1]);
    const pid_t pid = fork();
    if (pid < 0) {
        outcome.forkError = errno;
        return outcome;
    }
    if (pid == 0) ChildSide(spec, master.Get(), slave.Get());
    // With its own slave closed, the parent's reads on the master end once every holder of the
    // slave has closed it.
    slave.Close();
    readyWrite.Close();
    // Blocks until the write end closes at the child's exec or exit, which makes read return 0.
    if (readyRead.Get() >= 0) {
        char c;
        while (read(readyRead.Get(), &c, 1) < 0 && errno == EINTR) {
        }
    }

    std::string input;
    std::string buffer(kReadSize, '\0');
    bool exited = false;
    bool lost = false; // the child went without our wait seeing its status
    bool masterOpen = true;
    int status = 0;
    for (;;) {
        // poll ignores a -1 descriptor, so a closed master is no longer polled; POLLOUT is asked
        // for only while input is waiting.
        pollfd fds[2] = {{masterOpen ? master.Get() : -1,
                          static_cast<short>(POLLIN | (input.empty() ? 0 : POLLOUT)), 0},
                         {peer.WakeDescriptor(), POLLIN, 0}};
        // After the exit, a timeout of 0 drains what is left without waiting.
        const int ready = poll(fds, 2, exited ? 0 : kPollMs);
        bool gotOutput = false;
        if (ready > 0) {
            if (fds[1].revents & POLLIN) input += peer.TakeInput();
            // Once the master is closed, nothing can receive the input, so it is dropped.
            if (!masterOpen) input.clear();
            if (!input.empty()) {
                // A partial write leaves the rest for the next round; on EAGAIN the input stays as
                // it is.
                const ssize_t n = write(master.Get(), input.data(), input.size());
                if (n > 0) input.erase(0, static_cast<size_t>(n));
            }
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = read(master.Get(), buffer.data(), buffer.size());
                if (n > 0) {
                    peer.Output(std::string_view(buffer.data(), static_cast<size_t>(n)));
                    gotOutput = true;
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    masterOpen = false; // EIO: no slave descriptor is left
                }
            }
        }
        if (!exited) {
            const pid_t w = waitpid(pid, &status, WNOHANG);
            if (w == pid) {
                exited = true;
            } else if (w < 0 && errno != EINTR) {
                const int error = errno;
                peer.WaitFailed(error);
                // ECHILD means the status can never be had, so the loop stops waiting and no
                // result is set.
                if (error == ECHILD) exited = lost = true;
            }
        }
        // After the end, read on without waiting until nothing is left.
        if (exited && (!gotOutput || !masterOpen)) break;
    }
    if (lost) return outcome;
    outcome.result = ResultOf(status);
    return outcome;
}
