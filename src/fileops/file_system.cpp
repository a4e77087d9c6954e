/*
 * Carries out IFileSystem with POSIX and Linux calls on byte paths. Each method returns 0 or an
 * errno value and passes its results through out-parameters, so callers never read errno
 * themselves. Calls that can block are repeated after EINTR. RealFileSystem returns one shared
 * instance.
 */
#include "fileops/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Suits calls that return 0 or -1: 0 stays 0, and -1 becomes the errno left by the call.
int Result(int rc) {
    return rc == 0 ? 0 : errno;
}

// Repeats the call only while it fails with EINTR. A non-negative result, or any other failure, is
// returned with errno unchanged.
template <class F> auto Retrying(F call) {
    for (;;) {
        auto rc = call();
        if (rc >= 0 || errno != EINTR) return rc;
    }
}

class CRealFileSystem : public IFileSystem {
public:
    int Lstat(const std::string& path, struct stat& st) override {
        return Result(::lstat(path.c_str(), &st));
    }
    int Stat(const std::string& path, struct stat& st) override {
        return Result(::stat(path.c_str(), &st));
    }
    int Fstat(int fd, struct stat& st) override { return Result(::fstat(fd, &st)); }

    int OpenRead(const std::string& path, FollowLinks follow, int& fd) override {
        // O_NONBLOCK keeps the open of a FIFO or device from waiting, and SetBlocking can clear it
        // later. O_NOCTTY stops a terminal from becoming the controlling terminal.
        int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        // With O_NOFOLLOW, a link as the last component makes the open fail instead of being
        // followed.
        if (follow == FollowLinks::No) flags |= O_NOFOLLOW;
        fd = Retrying([&] { return ::open(path.c_str(), flags); });
        return fd < 0 ? errno : 0;
    }
    int CreateNew(const std::string& path, mode_t mode, int& fd) override {
        fd = Retrying([&] {
            // O_EXCL with O_CREAT fails with EEXIST when the name exists, even as a dangling link,
            // so an existing file is never opened for writing here.
            return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        });
        return fd < 0 ? errno : 0;
    }
    int OpenSpecialWrite(const std::string& path, int& fd) override {
        fd = Retrying(
            [&] { return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); });
        return fd < 0 ? errno : 0;
    }
    int SetBlocking(int fd) override {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0) return errno;
        // Only O_NONBLOCK is cleared; the other status flags are written back as they were.
        return Result(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
    }
    int LockShared(int fd) override {
        // With LOCK_NB, the call fails at once when another process holds an exclusive lock,
        // instead of waiting for it.
        return Result(Retrying([&] { return ::flock(fd, LOCK_SH | LOCK_NB); }));
    }
    int Close(int fd) override {
        // After EINTR the descriptor is gone on Linux; retrying could close
        // another thread's file.
        const int rc = ::close(fd);
        // EINTR counts as success because the descriptor is already released.
        return rc == 0 || errno == EINTR ? 0 : errno;
    }

    int ReadAt(int fd, void* buffer, size_t size, uint64_t offset, size_t& got) override {
        const ssize_t n =
            Retrying([&] { return ::pread(fd, buffer, size, static_cast<off_t>(offset)); });
        got = n > 0 ? static_cast<size_t>(n) : 0;
        return n < 0 ? errno : 0;
    }
    int Write(int fd, const void* data, size_t size, size_t& wrote) override {
        // A write may be short, and wrote tells how much was taken.
        const ssize_t n = Retrying([&] { return ::write(fd, data, size); });
        wrote = n > 0 ? static_cast<size_t>(n) : 0;
        return n < 0 ? errno : 0;
    }
    int CopyRange(int in, uint64_t offset, int out, size_t size, size_t& copied) override {
        off_t from = static_cast<off_t>(offset);
        const ssize_t n =
            Retrying([&] { return ::copy_file_range(in, &from, out, nullptr, size, 0); });
        copied = n > 0 ? static_cast<size_t>(n) : 0;
        return n < 0 ? errno : 0;
    }
    int SeekData(int fd, uint64_t from, uint64_t& at) override {
        // This finds the next data at or after from. lseek fails with ENXIO when no data follows,
        // and at is then 0.
        const off_t r = ::lseek(fd, static_cast<off_t>(from), SEEK_DATA);
        at = r < 0 ? 0 : static_cast<uint64_t>(r);
        return r < 0 ? errno : 0;
    }
    int SeekHole(int fd, uint64_t from, uint64_t& at) override {
        // This finds the next hole at or after from; the end of the file counts as a hole.
        const off_t r = ::lseek(fd, static_cast<off_t>(from), SEEK_HOLE);
        at = r < 0 ? 0 : static_cast<uint64_t>(r);
        return r < 0 ? errno : 0;
    }
    int SetPosition(int fd, uint64_t offset) override {
        return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
    }
    int Truncate(int fd, uint64_t size) override {
        return Result(Retrying([&] { return ::ftruncate(fd, static_cast<off_t>(size)); }));
    }
    int WaitWritable(int fd, int ms) override {
        struct pollfd p = {fd, POLLOUT, 0};
        // Returns 0 on readiness, on timeout and on EINTR alike, so it only waits up to ms and
        // never reports readiness.
        const int rc = ::poll(&p, 1, ms);
        return rc < 0 && errno != EINTR ? errno : 0;
    }

    int SetFileTimes(int fd, const struct timespec times[2]) override {
        return Result(::futimens(fd, times));
    }
    int SetFileMode(int fd, mode_t mode) override { return Result(::fchmod(fd, mode)); }
    int SetPathTimes(const std::string& path, const struct timespec times[2],
                     FollowLinks follow) override {
        // With FollowLinks::No, the times are set on the link itself.
        return Result(::utimensat(AT_FDCWD, path.c_str(), times,
                                  follow == FollowLinks::No ? AT_SYMLINK_NOFOLLOW : 0));
    }
    int SetPathMode(const std::string& path, mode_t mode) override {
        return Result(::chmod(path.c_str(), mode));
    }
    int SetOwner(const std::string& path, uid_t owner, gid_t group) override {
        // chown follows links, so a link's target is changed.
        return Result(::chown(path.c_str(), owner, group));
    }

    int MakeDirectory(const std::string& path, mode_t mode) override {
        return Result(::mkdir(path.c_str(), mode));
    }
    int RemoveDirectory(const std::string& path) override { return Result(::rmdir(path.c_str())); }
    int Unlink(const std::string& path) override { return Result(::unlink(path.c_str())); }
    int OpenDirectory(const std::string& path, int& fd) override {
        fd = Retrying(
            [&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
        return fd < 0 ? errno : 0;
    }
    int UnlinkAt(int dirFd, const std::string& name) override {
        // Flags are 0, so a directory name fails here.
        return Result(::unlinkat(dirFd, name.c_str(), 0));
    }
    int Rename(const std::string& from, const std::string& to, ReplaceTarget replace) override {
        // A plain rename replaces an existing target in one step.
        if (replace == ReplaceTarget::Yes) return Result(::rename(from.c_str(), to.c_str()));
        // RENAME_NOREPLACE fails with EEXIST when the target exists.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // EINVAL or ENOSYS means the flag is unsupported. Any other failure, EEXIST included, is
        // returned as is.
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // File systems without the flag: look first. A name that appears in
        // between is the only risk, and only there.
        struct stat st;
        // lstat makes a dangling link count as existing.
        if (::lstat(to.c_str(), &st) == 0) return EEXIST;
        return Result(::rename(from.c_str(), to.c_str()));
    }
    int Symlink(const std::string& target, const std::string& path) override {
        return Result(::symlink(target.c_str(), path.c_str()));
    }
    int ReadLink(const std::string& path, std::string& target) override {
        std::string buffer(256, '\0');
        for (;;) {
            // readlink truncates silently and adds no terminator. A result that fills the buffer
            // may be cut, so the buffer doubles and the call repeats (256, 512, ...); a shorter
            // result is complete.
            const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
            if (n < 0) return errno;
            if (static_cast<size_t>(n) < buffer.size()) {
                buffer.resize(static_cast<size_t>(n));
                target = std::move(buffer);
                return 0;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    int MakeNode(const std::string& path, mode_t mode, dev_t device) override {
        return Result(::mknod(path.c_str(), mode, device));
    }
    int WriteAccess(const std::string& path) override {
        // The effective user root is granted write access without any check.
        if (::geteuid() == 0) return 0;
        // AT_EACCESS checks with the effective ids, and AT_SYMLINK_NOFOLLOW checks a link itself.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // Kernels without the flag: links are never write-protected.
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return errno;
        if (S_ISLNK(st.st_mode)) return 0;
        // Without the flag, a path that is not a link is checked by following it.
        return Result(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
    }
    int WriteAccessAt(int dirFd, const std::string& name, uid_t user) override {
        // This uses the user passed in rather than geteuid; 0 passes without any check.
        if (user == 0) return 0;
        if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        struct stat st;
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        if (S_ISLNK(st.st_mode)) return 0;
        return Result(::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS));
    }
    uid_t EffectiveUser() override { return ::geteuid(); }
    int RealPath(const std::string& path, std::string& resolved) override {
        // With a null buffer, realpath allocates the result, which is freed after copying.
        char* r = ::realpath(path.c_str(), nullptr);
        if (!r) return errno;
        resolved = r;
        std::free(r);
        return 0;
    }
    int ListDirectory(const std::string& path, std::vector<TDirEntry>& entries) override {
        entries.clear();
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return errno;
        int error = 0;
        for (;;) {
            // readdir returns null both at the end and on error, so errno is cleared first to tell
            // the two apart.
            errno = 0;
            const dirent* d = ::readdir(dir);
            if (!d) {
                error = errno;
                break;
            }
            const char* n = d->d_name;
            // Skips "." and "..".
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
            // Some file systems report DT_UNKNOWN, which becomes Unknown and leaves the type to be
            // found out by stat. Links, even to directories, become Other.
            const EntryKind kind = d->d_type == DT_DIR       ? EntryKind::Directory
                                   : d->d_type == DT_UNKNOWN ? EntryKind::Unknown
                                                             : EntryKind::Other;
            entries.push_back({n, kind});
        }
        ::closedir(dir);
        return error;
    }
};

} // namespace

IFileSystem& RealFileSystem() {
    // This is a function-local static, built on the first call and shared by every caller.
    static CRealFileSystem fs;
    return fs;
}
