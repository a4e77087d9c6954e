#include "find/rewrite_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 1 << 16;

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An anonymous file in `dir` (nothing is left behind if the program dies);
// where the file system has none, a unique name removed at once.
int AnonymousFileIn(const std::string& dir, IFileCalls& calls) {
    const int fd = calls.Open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    for (unsigned n = 0; n < 100; ++n) {
        const std::string name =
            dir + "/.ox-rewrite." + std::to_string(getpid()) + "." + std::to_string(n);
        const int named =
            calls.Open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (named >= 0) {
            unlink(name.c_str());
            return named;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Beside `path`, or in the temporary directory when its own directory may
// not be written (the file itself may).
int AnonymousFile(const std::string& path, IFileCalls& calls) {
    const int fd = AnonymousFileIn(DirectoryOf(path), calls);
    if (fd >= 0 || (errno != EACCES && errno != EPERM && errno != EROFS)) return fd;
    const char* tmp = std::getenv("TMPDIR");
    return AnonymousFileIn(tmp && *tmp ? tmp : "/tmp", calls);
}

int WriteAll(IFileCalls& calls, int fd, const char* data, size_t count) {
    while (count > 0) {
        const ssize_t n = calls.Write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno ? errno : EIO;
        }
        if (n == 0) return ENOSPC; // no progress: it would loop for ever
        data += n;
        count -= static_cast<size_t>(n);
    }
    return 0;
}

// Copies `from` (read from its start) over `to` from its start, then cuts
// `to` at the end of what was copied; 0 or errno.
int CopyOver(IFileCalls& calls, int from, int to) {
    if (lseek(from, 0, SEEK_SET) < 0 || lseek(to, 0, SEEK_SET) < 0) return errno;
    std::string buffer(kBufferSize, '\0');
    off_t total = 0;
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        if (const int err = WriteAll(calls, to, buffer.data(), static_cast<size_t>(got)))
            return err;
        total += got;
    }
    if (ftruncate(to, total) != 0) return errno;
    if (calls.Fsync(to) != 0) return errno ? errno : EIO;
    return 0;
}

bool SameFileState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

std::string RewriteErrorText(int error) {
    if (error == kFileChangedMeanwhile)
        return "The file was changed or removed while it was being rewritten";
    return Estring::ErrorText(error).Text();
}

CRewriteFile::CRewriteFile() = default;

CRewriteFile::~CRewriteFile() {
    Discard();
}

int CRewriteFile::Open(const std::string& path, IFileCalls* calls) {
    Discard();
    m_calls = calls ? calls : &SystemFileCalls();
    m_error = 0;
    m_keptCopy.clear();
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
    m_before = st;
    // A new file would cut the other names off, or belong to us; and it
    // cannot be made where the directory may not be written.
    m_inPlace = st.st_nlink > 1 || (geteuid() != 0 && st.st_uid != geteuid()) ||
                faccessat(AT_FDCWD, DirectoryOf(m_target).c_str(), W_OK | X_OK, AT_EACCESS) != 0;
    if (!m_inPlace) {
        m_replace = std::make_unique<CReplaceFile>();
        TReplaceOptions options;
        options.calls = m_calls;
        options.beforeRename = [this] { return Unchanged() ? 0 : kFileChangedMeanwhile; };
        return m_replace->Open(Estring(m_target.c_str()), options);
    }
    m_newFd = AnonymousFile(m_target, *m_calls);
    if (m_newFd < 0) return errno ? errno : EIO;
    m_buffer.reserve(kBufferSize);
    return 0;
}

int CRewriteFile::Write(const void* data, size_t count) {
    if (m_replace) return m_replace->Write(data, count);
    if (m_error) return m_error;
    if (m_newFd < 0) return m_error = EBADF;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const size_t take = std::min(count, kBufferSize - m_buffer.size());
        m_buffer.append(p, take);
        p += take;
        count -= take;
        if (m_buffer.size() == kBufferSize) {
            m_error = WriteAll(*m_calls, m_newFd, m_buffer.data(), m_buffer.size());
            m_buffer.clear();
            if (m_error) return m_error;
        }
    }
    return 0;
}

bool CRewriteFile::Unchanged() const {
    struct stat now;
    return stat(m_target.c_str(), &now) == 0 && SameFileState(now, m_before);
}

int CRewriteFile::Commit() {
    if (m_replace) {
        const int err = m_replace->Commit();
        m_replace.reset();
        return err;
    }
    const int err = CommitInPlace();
    Discard();
    return err;
}

int CRewriteFile::CommitInPlace() {
    if (m_newFd < 0) return EBADF;
    if (m_error) return m_error;
    if (int err = WriteAll(*m_calls, m_newFd, m_buffer.data(), m_buffer.size())) return err;
    m_buffer.clear();
    if (m_calls->Fsync(m_newFd) != 0) return errno ? errno : EIO;
    const off_t newSize = lseek(m_newFd, 0, SEEK_CUR);
    if (newSize < 0) return errno;

    const int original = open(m_target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (original < 0) return errno == ENOENT ? kFileChangedMeanwhile : errno;
    struct stat opened;
    if (fstat(original, &opened) != 0 || !SameFileState(opened, m_before)) {
        close(original);
        return kFileChangedMeanwhile;
    }
    // The copy to fall back on, made before a byte of the original changes.
    const int copy = AnonymousFile(m_target, *m_calls);
    if (copy < 0) {
        const int err = errno ? errno : EIO;
        close(original);
        return err;
    }
    int err = CopyOver(*m_calls, original, copy);
    if (!err && !Unchanged()) err = kFileChangedMeanwhile;
    // Room for the new bytes up front, so "no space" comes before any change.
    if (!err && newSize > opened.st_size) {
        const int rc = fallocate(original, FALLOC_FL_KEEP_SIZE, 0, newSize);
        if (rc != 0 && errno != EOPNOTSUPP) err = errno;
    }
    if (err) {
        close(copy);
        close(original);
        return err;
    }
    err = CopyOver(*m_calls, m_newFd, original);
    // Writing back goes where the original's bytes stood, so it does not
    // need room the first attempt lacked.
    if (err && CopyOver(SystemFileCalls(), copy, original) != 0) {
        // The original is damaged and could not be written back: its copy
        // must not be lost with the descriptor.
        const std::string kept = m_target + ".ox-original";
        const std::string fdPath = "/proc/self/fd/" + std::to_string(copy);
        if (linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, kept.c_str(), AT_SYMLINK_FOLLOW) == 0)
            m_keptCopy = kept;
    }
    close(copy);
    close(original);
    return err;
}

void CRewriteFile::Discard() {
    if (m_replace) {
        m_replace->Discard();
        m_replace.reset();
    }
    if (m_newFd >= 0) {
        m_calls->Close(m_newFd);
        m_newFd = -1;
    }
    m_buffer.clear();
}
