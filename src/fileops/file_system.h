// The file-system calls of the file operations behind one interface, so the
// engines can be run against injected faults (no space, I/O errors, denied
// access, a source that vanishes) in tests. Paths are byte strings exactly as
// the system stores them; nothing here converts names. Every call returns 0
// or an errno value; it never throws and never retries on its own, except
// that EINTR is retried where the system call may be interrupted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

enum class FollowLinks { No, Yes };

// What a directory listing says about an entry without looking it up.
enum class EntryKind { Unknown, Directory, Other };
struct TDirEntry {
    std::string name;
    EntryKind kind = EntryKind::Unknown;
};
enum class ReplaceTarget { No, Yes };

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    [[nodiscard]] virtual int Lstat(const std::string& path, struct stat& st) = 0;
    [[nodiscard]] virtual int Stat(const std::string& path, struct stat& st) = 0;
    [[nodiscard]] virtual int Fstat(int fd, struct stat& st) = 0;

    // Read-only, non-blocking (so a FIFO swapped in cannot hang the open),
    // close-on-exec, never the controlling terminal.
    [[nodiscard]] virtual int OpenRead(const std::string& path, FollowLinks follow, int& fd) = 0;
    // A new file, created exclusively; it never opens what is already there.
    [[nodiscard]] virtual int CreateNew(const std::string& path, mode_t mode, int& fd) = 0;
    // An existing device or FIFO for writing, non-blocking.
    [[nodiscard]] virtual int OpenSpecialWrite(const std::string& path, int& fd) = 0;
    // Clears O_NONBLOCK again after an OpenRead checked the file's type.
    [[nodiscard]] virtual int SetBlocking(int fd) = 0;
    // A shared advisory lock without waiting: EWOULDBLOCK when a writer
    // holds an exclusive one.
    [[nodiscard]] virtual int LockShared(int fd) = 0;
    [[nodiscard]] virtual int Close(int fd) = 0;

    [[nodiscard]] virtual int ReadAt(int fd, void* buffer, size_t size, uint64_t offset,
                                     size_t& got) = 0;
    [[nodiscard]] virtual int Write(int fd, const void* data, size_t size, size_t& wrote) = 0;
    // The kernel's copy between two files (in at offset, out at its
    // position); ENOSYS, EXDEV, EINVAL or EOPNOTSUPP when it cannot.
    [[nodiscard]] virtual int CopyRange(int in, uint64_t offset, int out, size_t size,
                                        size_t& copied) = 0;
    // Where the next data (SEEK_DATA) or hole (SEEK_HOLE) starts at or after
    // from; ENXIO when no data follows.
    [[nodiscard]] virtual int SeekData(int fd, uint64_t from, uint64_t& at) = 0;
    [[nodiscard]] virtual int SeekHole(int fd, uint64_t from, uint64_t& at) = 0;
    [[nodiscard]] virtual int SetPosition(int fd, uint64_t offset) = 0;
    [[nodiscard]] virtual int Truncate(int fd, uint64_t size) = 0;
    // Waits up to ms milliseconds until fd takes more bytes (a full FIFO).
    [[nodiscard]] virtual int WaitWritable(int fd, int ms) = 0;

    [[nodiscard]] virtual int SetFileTimes(int fd, const struct timespec times[2]) = 0;
    [[nodiscard]] virtual int SetFileMode(int fd, mode_t mode) = 0;
    [[nodiscard]] virtual int SetPathTimes(const std::string& path, const struct timespec times[2],
                                           FollowLinks follow) = 0;
    [[nodiscard]] virtual int SetPathMode(const std::string& path, mode_t mode) = 0;
    // chown: a link's target changes, as with the mode.
    [[nodiscard]] virtual int SetOwner(const std::string& path, uid_t owner, gid_t group) = 0;

    [[nodiscard]] virtual int MakeDirectory(const std::string& path, mode_t mode) = 0;
    [[nodiscard]] virtual int RemoveDirectory(const std::string& path) = 0;
    [[nodiscard]] virtual int Unlink(const std::string& path) = 0;
    // A directory opened for the *At calls, never through a final link
    // (ELOOP for one), close-on-exec; closed with Close.
    [[nodiscard]] virtual int OpenDirectory(const std::string& path, int& fd) = 0;
    // Unlink of a non-directory by its name in the directory open as dirFd,
    // so the kernel does not walk the whole path again for every file.
    [[nodiscard]] virtual int UnlinkAt(int dirFd, const std::string& name) = 0;
    // ReplaceTarget::No fails with EEXIST when `to` exists (also for an empty
    // directory, which a plain rename would silently replace).
    [[nodiscard]] virtual int Rename(const std::string& from, const std::string& to,
                                     ReplaceTarget replace) = 0;
    [[nodiscard]] virtual int Symlink(const std::string& target, const std::string& path) = 0;
    [[nodiscard]] virtual int ReadLink(const std::string& path, std::string& target) = 0;
    // FIFOs, sockets and device nodes.
    [[nodiscard]] virtual int MakeNode(const std::string& path, mode_t mode, dev_t device) = 0;
    // Whether this process may write the file itself (a final link is not
    // followed; 0 for a link). For the superuser, whom the system lets write
    // anything, the answer is 0 without asking.
    [[nodiscard]] virtual int WriteAccess(const std::string& path) = 0;
    // The same for name in the directory open as dirFd, for the effective
    // user given (asked once per command with EffectiveUser).
    [[nodiscard]] virtual int WriteAccessAt(int dirFd, const std::string& name, uid_t user) = 0;
    [[nodiscard]] virtual uid_t EffectiveUser() = 0;
    // The path with every link and "." or ".." resolved (realpath).
    [[nodiscard]] virtual int RealPath(const std::string& path, std::string& resolved) = 0;
    // The entries of a directory except "." and "..", in the order read.
    [[nodiscard]] virtual int ListDirectory(const std::string& path,
                                            std::vector<TDirEntry>& entries) = 0;
};

// The system itself.
IFileSystem& RealFileSystem();
