/*
 * CompareFileContents opens both files, reads them in blocks of equal size and stops at the first
 * difference. It reports errors, cancellation and bytes done through the caller's hooks.
 * CCompareProgress starts its progress indicator on construction and stops it on destruction, and
 * its Update draws a bar from the byte counter that the caller passes to those hooks as done.
 */
#include "panels/content_compare.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Owns one descriptor and closes it on destruction; a negative value means none is held.
class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Fills buffer as far as the file goes; the count, or -1 with errno.
ssize_t ReadBlock(int fd, char* buffer, size_t size) {
    size_t got = 0;
    // read may return fewer bytes than asked for, so it loops. A short count then comes only at
    // end of file, which keeps the blocks of both files aligned.
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

int Open(const std::string& path) {
    // Non-blocking open so a FIFO put in a file's place cannot hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        // Once open, the descriptor goes back to blocking mode so that ReadBlock's reads wait for
        // data.
        if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

} // namespace

int CompareFileContents(const std::string& a, const std::string& b,
                        const TContentCompareHooks& hooks) {
    auto fail = [&](const std::string& path) {
        // errno is taken first, before any hook call can overwrite it.
        const int err = errno;
        if (hooks.error) hooks.error(err, path);
        return -1;
    };
    CFd fa(Open(a));
    if (fa.Get() < 0) return fail(a);
    CFd fb(Open(b));
    if (fb.Get() < 0) return fail(b);
    std::unique_ptr<char[]> ba(new char[kCompareBlock]);
    std::unique_ptr<char[]> bb(new char[kCompareBlock]);
    for (;;) {
        const ssize_t na = ReadBlock(fa.Get(), ba.get(), kCompareBlock);
        if (na < 0) return fail(a);
        const ssize_t nb = ReadBlock(fb.Get(), bb.get(), kCompareBlock);
        if (nb < 0) return fail(b);
        // Different counts mean one file ended first, so the files differ; with equal counts
        // memcmp decides.
        if (na != nb) return 1;
        if (std::memcmp(ba.get(), bb.get(), static_cast<size_t>(na)) != 0) return 1;
        if (hooks.done) hooks.done->fetch_add(static_cast<uint64_t>(na));
        // The cancel poll comes before the end test, so a cancel seen after the last block still
        // yields -1.
        if (hooks.cancelled && hooks.cancelled()) return -1;
        if (na == 0) return 0;
    }
}

CCompareProgress::CCompareProgress(std::u32string name, uint64_t total, TProgressTiming timing)
    : ProgressIndicatorThread(timing), m_name(std::move(name)), m_total(total) {
    Start();
}

CCompareProgress::~CCompareProgress() {
    Stop();
}

void CCompareProgress::Update() {
    const bool first = ProgressDialog() == nullptr;
    Dialog& dialog = MakeDialog(40, 5);
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    if (first) {
        dialog.SetTitle(-1, " Comparing ");
        dialog.WriteWide(1, 0, m_name.substr(0, 36), dialog.NormalColour());
        dialog.Add<ProgressIndicator>(1, 2, 36, &m_fraction);
    }
    // With a total of 0 the bar stays at 0 instead of dividing by zero.
    if (m_total > 0)
        m_fraction =
            static_cast<float>(static_cast<double>(m_done.load()) / static_cast<double>(m_total));
    dialog.DrawAll();
}
