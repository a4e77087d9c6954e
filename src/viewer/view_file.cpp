/*
 * Opens a path for the viewer and serves its bytes by position. Regular files and block devices
 * are read in place with pread and their size taken from the system. Regular files that report
 * size zero yet have contents, and other non-directories such as pipes and character devices, are
 * copied into m_held up to a cap and served from memory. Refresh updates the size or takes in more
 * bytes, and Replaced compares the path's current device and inode with those of the open file.
 */
#include "viewer/view_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

size_t CMemorySource::ReadAt(int64_t pos, void* buffer, size_t n) {
    // Positions outside the bytes give 0, and reads near the end return fewer bytes.
    if (pos < 0 || pos >= Size()) return 0;
    const size_t got = std::min(n, m_bytes.size() - static_cast<size_t>(pos));
    std::memcpy(buffer, m_bytes.data() + pos, got);
    return got;
}

CViewFile::~CViewFile() {
    Close();
}

void CViewFile::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_held.clear();
    // clear alone would keep the capacity, and a stream's held bytes can be large.
    m_held.shrink_to_fit();
    m_size = 0;
}

int CViewFile::Open(const Westring& path) {
    const Estring utf8 = path.ToUtf8();
    // OpenBytes sets m_path from the UTF-8 bytes; the original wide path then replaces it.
    const int err = OpenBytes(std::string(utf8.Text(), static_cast<size_t>(utf8.Length())));
    m_path = path;
    return err;
}

int CViewFile::OpenBytes(const std::string& path) {
    Close();
    m_path.FromUtf8(path.c_str());
    m_diskPath = path;
    m_readError = 0;
    // Non-blocking: opening a FIFO must not wait for a writer, nor a
    // terminal line for its carrier.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        return err;
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        return EISDIR;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    if (S_ISREG(st.st_mode)) {
        m_kind = ViewFileKind::Regular;
        m_size = st.st_size;
        if (m_size == 0) {
            // Pseudo files report nothing yet have contents.
            char probe;
            // A one-byte read shows whether a file that reports size zero has contents.
            if (pread(m_fd, &probe, 1, 0) == 1) {
                if (fstat(m_fd, &st) == 0 && st.st_size > 0) {
                    m_size = st.st_size; // it just grew
                } else {
                    m_kind = ViewFileKind::Held;
                    ReadHeld();
                }
            }
        }
    } else if (S_ISBLK(st.st_mode)) {
        m_kind = ViewFileKind::Regular;
        uint64_t bytes = 0;
        // A block device's stat size is not its capacity, so the ioctl is asked, and a failure
        // leaves the size at 0.
        m_size = ioctl(m_fd, BLKGETSIZE64, &bytes) == 0 ? static_cast<int64_t>(bytes) : 0;
    } else {
        m_kind = ViewFileKind::Stream;
        ReadStream();
    }
    return 0;
}

void CViewFile::ReadHeld() {
    m_held.clear();
    char buffer[65536];
    int64_t pos = 0;
    while (m_held.size() < kMaxHeldBytes) {
        const ssize_t got = pread(m_fd, buffer, sizeof buffer, pos);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) m_readError = errno;
        if (got <= 0) break;
        m_held.append(buffer, static_cast<size_t>(got));
        pos += got;
    }
    if (m_held.size() > kMaxHeldBytes) m_held.resize(kMaxHeldBytes);
    m_size = static_cast<int64_t>(m_held.size());
}

void CViewFile::ReadStream() {
    // A little at a time: an endless device must not hold up opening, and
    // each refresh takes in more.
    constexpr size_t kPerCall = 2u << 20;
    // Each call takes in at most 2 MiB more, and the total never exceeds kMaxStreamBytes.
    const size_t limit = std::min(kMaxStreamBytes, m_held.size() + kPerCall);
    char buffer[65536];
    while (m_held.size() < limit) {
        const size_t want = std::min(sizeof buffer, limit - m_held.size());
        const ssize_t got = read(m_fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        // With O_NONBLOCK, EAGAIN only means no data yet, so it is not recorded as an error.
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) m_readError = errno;
        if (got <= 0) break; // nothing more now, or the writer is gone
        m_held.append(buffer, static_cast<size_t>(got));
    }
    m_size = static_cast<int64_t>(m_held.size());
}

size_t CViewFile::ReadAt(int64_t pos, void* buffer, size_t n) {
    if (m_fd < 0 || pos < 0 || pos >= m_size) return 0;
    // Clamps the request to the known size, so held bytes are never copied past their end.
    n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_size - pos));
    if (m_kind != ViewFileKind::Regular) {
        std::memcpy(buffer, m_held.data() + pos, n);
        return n;
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t got = pread(m_fd, static_cast<char*>(buffer) + done, n - done,
                                  pos + static_cast<int64_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            m_readError = errno;
            break;
        }
        if (got == 0) {
            // The file ends before its size said: it shrank.
            m_size = pos + static_cast<int64_t>(done);
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

bool CViewFile::Refresh() {
    if (m_fd < 0) return false;
    const int64_t before = m_size;
    switch (m_kind) {
    case ViewFileKind::Regular: {
        struct stat st;
        // The size is taken only while the descriptor is still a regular file, so a block device
        // keeps the size the ioctl gave.
        if (fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) m_size = st.st_size;
        return true;
    }
    case ViewFileKind::Held:
        ReadHeld();
        return true;
    case ViewFileKind::Stream:
        ReadStream();
        // Only streams report whether anything changed; the other kinds always return true.
        return m_size != before;
    }
    return true;
}

bool CViewFile::Replaced() const {
    if (m_fd < 0 || m_kind != ViewFileKind::Regular) return false;
    struct stat st;
    // A path that no longer exists counts as replaced.
    if (stat(m_diskPath.c_str(), &st) != 0) return true;
    return st.st_dev != m_device || st.st_ino != m_inode;
}
