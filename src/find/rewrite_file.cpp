#include "find/rewrite_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kBufferSize = 1 << 16;
} // namespace

int IRewriteCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t IRewriteCalls::Write(int fd, const void* data, size_t count) {
    return ::write(fd, data, count);
}
int IRewriteCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int IRewriteCalls::Close(int fd) {
    return ::close(fd);
}
int IRewriteCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

IRewriteCalls& SystemRewriteCalls() {
    static IRewriteCalls calls;
    return calls;
}

CRewriteFile::~CRewriteFile() {
    Discard();
}

int CRewriteFile::Fail(int error) {
    if (!m_error) m_error = error ? error : EIO;
    return m_error;
}

int CRewriteFile::Open(const std::string& path, const std::string& tempSuffix,
                       IRewriteCalls* calls) {
    Discard();
    m_calls = calls ? calls : &SystemRewriteCalls();
    m_error = 0;
    m_target = path;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
        // The link stays; its target gets the new contents.
        char* real = realpath(path.c_str(), nullptr);
        if (!real) return errno;
        m_target = real;
        std::free(real);
        if (stat(m_target.c_str(), &st) != 0) return errno;
    }
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    std::string temp = m_target + tempSuffix;
    int fd = m_calls->Open(temp.c_str(), flags, 0600);
    for (unsigned n = 1; fd < 0 && errno == EEXIST && n < 1000; ++n) {
        // Something already has that name: it is left alone.
        temp = m_target + tempSuffix + "." + std::to_string(n);
        fd = m_calls->Open(temp.c_str(), flags, 0600);
    }
    if (fd < 0) return errno;
    m_fd = fd;
    m_temp = temp;
    // Owner and group where we may set them, then the permission bits
    // (after chown, which may clear set-id bits).
    if (fchown(fd, st.st_uid, st.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    if (fchmod(fd, st.st_mode & 07777) != 0) {
        const int err = errno;
        Discard();
        return err;
    }
    m_buffer.reserve(kBufferSize);
    return 0;
}

int CRewriteFile::Flush() {
    size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = m_calls->Write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_buffer.clear();
            return Fail(errno);
        }
        if (n == 0) {
            m_buffer.clear();
            return Fail(ENOSPC);
        }
        done += static_cast<size_t>(n);
    }
    m_buffer.clear();
    return 0;
}

int CRewriteFile::Write(const void* data, size_t count) {
    if (m_error) return m_error;
    if (m_fd < 0) return Fail(EBADF);
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const size_t room = kBufferSize - m_buffer.size();
        const size_t n = count < room ? count : room;
        m_buffer.append(p, n);
        p += n;
        count -= n;
        if (m_buffer.size() == kBufferSize && Flush() != 0) return m_error;
    }
    return 0;
}

int CRewriteFile::Commit() {
    if (m_fd < 0) return Fail(EBADF);
    if (!m_error) Flush();
    if (!m_error && m_calls->Fsync(m_fd) != 0) Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (m_calls->Close(fd) != 0 && !m_error) Fail(errno);
    if (!m_error && m_calls->Rename(m_temp.c_str(), m_target.c_str()) != 0) Fail(errno);
    if (m_error) {
        unlink(m_temp.c_str());
        m_temp.clear();
        return m_error;
    }
    m_temp.clear();
    return 0;
}

void CRewriteFile::Discard() {
    if (m_fd >= 0) {
        m_calls->Close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        unlink(m_temp.c_str());
        m_temp.clear();
    }
    m_buffer.clear();
}
