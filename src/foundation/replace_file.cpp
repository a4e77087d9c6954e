#include "foundation/replace_file.h"

#include "foundation/clock.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 65536;

// The file to rewrite: a symbolic link is followed so that the link stays
// and its target gets the new content.
Estring ResolveTarget(const Estring& path) {
    struct stat st {};
    if (::lstat(path.Text(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.Text(), resolved) == nullptr) return path; // dangling: replace the link
    return resolved;
}

// The directory part with its final "/" ("/" for a file in the root), or
// empty for a name without one.
Estring DirectoryPrefix(const Estring& path) {
    const int slash = path.FindLast('/');
    return slash < 0 ? Estring() : path.Left(slash + 1);
}

// "name.XXXXXX" beside the target, XXXXXX from a per-process counter mixed
// with the clock and the process id; O_EXCL makes a clash harmless.
Estring UniqueTempName(const Estring& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t seed = static_cast<uint64_t>(SystemMonotonicClock().Now().time_since_epoch().count());
    seed ^= static_cast<uint64_t>(::getpid()) << 32;
    seed += (counter++ + attempt) * 0x9E3779B97F4A7C15ull;
    // The name part stays within NAME_MAX: a long name is cut so the
    // suffix fits, or a file with a 255-byte name could never be saved.
    Estring name = target;
    constexpr int kSuffix = 7; // "." and six letters
    const int nameLength = target.Length() - (target.FindLast('/') + 1);
    if (nameLength + kSuffix > NAME_MAX)
        name = target.Left(target.Length() - (nameLength + kSuffix - NAME_MAX));
    name.Append('.');
    for (int i = 0; i < 6; ++i) {
        name.Append(kLetters[seed % 36]);
        seed /= 36;
    }
    return name;
}

} // namespace

int IFileCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t IFileCalls::Write(int fd, const void* data, size_t count) {
    return ::write(fd, data, count);
}
int IFileCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int IFileCalls::Close(int fd) {
    return ::close(fd);
}
int IFileCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

IFileCalls& SystemFileCalls() {
    static IFileCalls calls;
    return calls;
}

CReplaceFile::~CReplaceFile() {
    Discard();
}

int CReplaceFile::Open(const Estring& path, const TReplaceOptions& options) {
    Discard();
    m_error = 0;
    m_calls = options.calls ? options.calls : &SystemFileCalls();
    m_beforeRename = options.beforeRename;
    if (path.IsEmpty()) return m_error = ENOENT;
    m_target = ResolveTarget(path);
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    if (!options.tempName.IsEmpty()) {
        m_temp = DirectoryPrefix(m_target) + options.tempName;
        // A leftover of an interrupted rewrite is ours to replace; O_EXCL then
        // makes sure nothing planted at that name is followed.
        ::unlink(m_temp.Text());
        m_fd = m_calls->Open(m_temp.Text(), kFlags, 0600);
    } else {
        for (unsigned attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_temp = UniqueTempName(m_target, attempt);
            m_fd = m_calls->Open(m_temp.Text(), kFlags, 0600);
            if (m_fd < 0 && errno != EEXIST) break;
        }
    }
    if (m_fd < 0) {
        const int error = errno ? errno : EIO;
        m_temp.Clear();
        return m_error = error;
    }
    struct stat old {};
    if (::stat(m_target.Text(), &old) == 0) {
        // Owner first: a change of owner may clear the set-id bits.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            // Only the superuser may give a file away; the group may still be ours.
            [[maybe_unused]] const int ignored = ::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
        }
        ::fchmod(m_fd, old.st_mode & 07777);
    } else {
        ::fchmod(m_fd, options.newFileMode & 07777);
    }
    m_buffer.reserve(kBufferSize);
    return 0;
}

int CReplaceFile::Fail(int error) {
    if (m_error == 0) m_error = error ? error : EIO;
    return m_error;
}

int CReplaceFile::Flush() {
    size_t done = 0;
    while (m_error == 0 && done < m_buffer.size()) {
        const ssize_t n = m_calls->Write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        } else if (n == 0) {
            Fail(ENOSPC); // a write that makes no progress would loop for ever
        } else {
            done += static_cast<size_t>(n);
        }
    }
    m_buffer.clear();
    return m_error;
}

int CReplaceFile::Write(const void* data, size_t count) {
    if (m_fd < 0) return Fail(EBADF);
    if (m_error != 0) return m_error;
    const char* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const size_t room = kBufferSize - m_buffer.size();
        const size_t take = count < room ? count : room;
        m_buffer.append(bytes, take);
        bytes += take;
        count -= take;
        if (m_buffer.size() == kBufferSize && Flush() != 0) break;
    }
    return m_error;
}

int CReplaceFile::Commit() {
    if (m_fd < 0) return Fail(EBADF);
    if (Flush() == 0 && m_calls->Fsync(m_fd) != 0) Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (m_calls->Close(fd) != 0) Fail(errno);
    if (m_error == 0 && m_beforeRename) {
        if (const int refused = m_beforeRename()) Fail(refused);
    }
    if (m_error == 0 && m_calls->Rename(m_temp.Text(), m_target.Text()) != 0) Fail(errno);
    if (m_error != 0) {
        ::unlink(m_temp.Text());
        m_temp.Clear();
        return m_error;
    }
    m_temp.Clear();
    // The rename itself reaches the disk with the directory.
    const Estring dir = DirectoryPrefix(m_target);
    const int dirFd = ::open(dir.IsEmpty() ? "." : dir.Text(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

void CReplaceFile::Discard() {
    if (m_fd >= 0) {
        m_calls->Close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.IsEmpty()) {
        ::unlink(m_temp.Text());
        m_temp.Clear();
    }
    m_buffer.clear();
}

int ReplaceFile(const Estring& path, const TReplaceWriter& write, const TReplaceOptions& options) {
    CReplaceFile out;
    if (const int error = out.Open(path, options)) return error;
    int error = write ? write(out) : 0;
    if (error == 0) error = out.Error();
    if (error != 0) {
        out.Discard();
        return error;
    }
    return out.Commit();
}

int ReplaceFileContents(const Estring& path, std::string_view data,
                        const TReplaceOptions& options) {
    return ReplaceFile(
        path, [data](CReplaceFile& out) { return out.Write(data); }, options);
}
