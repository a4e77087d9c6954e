// What the file-operation tests share: a temporary tree with helpers to make
// and read files, a snapshot of a tree for comparing what is on disk, a
// scripted user that answers questions from a list and records them, and a
// file system that injects faults (errors on chosen calls and paths, a disk
// that fills after N bytes, a hook that runs before a call).
#pragma once

#include "fileops/file_op_context.h"
#include "fileops/file_op_ui.h"
#include "fileops/file_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TTempTree {
public:
    TTempTree();
    ~TTempTree();
    TTempTree(const TTempTree&) = delete;
    TTempTree& operator=(const TTempTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& rel) const { return m_root + "/" + rel; }
    void File(const std::string& rel, const std::string& content, long mtime = 0) const;
    void Dir(const std::string& rel) const;
    void Link(const std::string& rel, const std::string& target) const;
    void Fifo(const std::string& rel) const;
    std::string Read(const std::string& rel) const;
    bool Exists(const std::string& rel) const;

private:
    std::string m_root;
};

// rel path -> "f:content", "d", "l:target", "p" (FIFO), "s" (socket), "c", "b".
std::map<std::string, std::string> Snapshot(const std::string& dir);
std::string Utf8(const Westring& text);

class CScriptedUi : public IFileOpUi {
public:
    // Each answer is a message-box code ('y', 's', 'a', 'e', 'd', 'r', 27).
    std::deque<int> answers;
    // "text|detail" of every question, in order ("tree|name" for the tree one).
    std::vector<std::string> asked;
    std::vector<uint8_t> buttons;
    std::vector<std::string> deleting;
    int closedDeleting = 0;
    // Runs after each question is recorded, before its answer is given.
    std::function<void()> onAsk;
    // CancelPending turns true on poll number cancelAt (0 = the first); -1 never.
    int cancelAt = -1;
    int polls = 0;

    int Ask(const Westring& text, const Westring& detail, uint8_t set) override;
    int AskDeleteTree(const Westring& name, bool typedYes) override;
    bool CancelPending() override { return cancelAt >= 0 && polls++ >= cancelAt; }
    void ShowDeleting(const Westring& name) override { deleting.push_back(Utf8(name)); }
    void CloseDeleting() override { ++closedDeleting; }

private:
    int Next(const std::string& what);
};

enum class FsCall {
    Lstat,
    Stat,
    OpenRead,
    CreateNew,
    OpenSpecialWrite,
    Read,
    Write,
    CopyRange,
    Close,
    Rename,
    Unlink,
    RemoveDirectory,
    MakeDirectory,
    Symlink,
    MakeNode,
    WriteAccess,
    List,
    SetMode,
    SetOwner,
    SetTimes,
    SeekData,
    Truncate,
};

struct TFault {
    FsCall call;
    std::string pathPart; // the call's path (or the fd's path) holds this; empty: any
    int error;
    int skip = 0;   // matching calls let through first
    int times = -1; // failures before the fault is spent; -1 never
};

class CFaultFs : public IFileSystem {
public:
    std::vector<TFault> faults;
    // Writes (and kernel copies) fail with ENOSPC once this many bytes went.
    uint64_t spaceLeft = UINT64_MAX;
    bool noKernelCopy = false;
    // May change what Lstat reports (a mount point, another owner).
    std::function<void(const std::string&, struct stat&)> alterLstat;
    // Runs before every call with its path (the fd's path for data calls).
    std::function<void(FsCall, const std::string&)> before;
    // Paths of files created and not removed again, for leak checks.
    int Calls(FsCall call) const;

    int Lstat(const std::string& path, struct stat& st) override;
    int Stat(const std::string& path, struct stat& st) override;
    int Fstat(int fd, struct stat& st) override;
    int OpenRead(const std::string& path, FollowLinks follow, int& fd) override;
    int CreateNew(const std::string& path, mode_t mode, int& fd) override;
    int OpenSpecialWrite(const std::string& path, int& fd) override;
    int SetBlocking(int fd) override;
    int LockShared(int fd) override;
    int Close(int fd) override;
    int ReadAt(int fd, void* buffer, size_t size, uint64_t offset, size_t& got) override;
    int Write(int fd, const void* data, size_t size, size_t& wrote) override;
    int CopyRange(int in, uint64_t offset, int out, size_t size, size_t& copied) override;
    int SeekData(int fd, uint64_t from, uint64_t& at) override;
    int SeekHole(int fd, uint64_t from, uint64_t& at) override;
    int SetPosition(int fd, uint64_t offset) override;
    int Truncate(int fd, uint64_t size) override;
    int WaitWritable(int fd, int ms) override;
    int SetFileTimes(int fd, const struct timespec times[2]) override;
    int SetFileMode(int fd, mode_t mode) override;
    int SetPathTimes(const std::string& path, const struct timespec times[2],
                     FollowLinks follow) override;
    int SetPathMode(const std::string& path, mode_t mode) override;
    int SetOwner(const std::string& path, uid_t owner, gid_t group) override;
    int MakeDirectory(const std::string& path, mode_t mode) override;
    int RemoveDirectory(const std::string& path) override;
    int Unlink(const std::string& path) override;
    // UnlinkAt and WriteAccessAt fault as Unlink and WriteAccess on the
    // directory's path joined with the name; the open itself is not faulted.
    int OpenDirectory(const std::string& path, int& fd) override;
    int UnlinkAt(int dirFd, const std::string& name) override;
    int Rename(const std::string& from, const std::string& to, ReplaceTarget replace) override;
    int Symlink(const std::string& target, const std::string& path) override;
    int ReadLink(const std::string& path, std::string& target) override;
    int MakeNode(const std::string& path, mode_t mode, dev_t device) override;
    int WriteAccess(const std::string& path) override;
    int WriteAccessAt(int dirFd, const std::string& name, uid_t user) override;
    uid_t EffectiveUser() override;
    int RealPath(const std::string& path, std::string& resolved) override;
    int ListDirectory(const std::string& path, std::vector<TDirEntry>& names) override;

protected:
    // The injected error for a call on path, or 0.
    int Check(FsCall call, const std::string& path);

private:
    std::string PathOf(int fd) const;

    IFileSystem& m_real = RealFileSystem();
    std::map<int, std::string> m_fdPaths;
    // Directories open for the *At calls; their Close is never faulted.
    std::map<int, std::string> m_dirPaths;
    std::map<FsCall, int> m_calls;
};
