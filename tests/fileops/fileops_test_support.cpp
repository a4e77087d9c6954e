/*
 * Implements the shared test helpers: a temporary tree under /tmp that is removed with everything
 * in it, a recursive snapshot of a tree into a sorted map, a scripted user that pops answers from
 * a queue, and a file system wrapper that forwards to the real one after checking injected faults.
 * The wrapper counts every checked call and remembers the path of each descriptor it opened, so
 * data calls on that descriptor can be matched by path. It keeps directory descriptors apart, so
 * their *At calls are matched on the directory plus the name. A test fills faults, spaceLeft and
 * the hooks before handing the wrapper to the code under test.
 */
#include "fileops_test_support.h"

#include "fileops/byte_path.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// mkdtemp replaces the XXXXXX in place, so the array must be writable, and m_root takes the
// finished name from it.
TTempTree::TTempTree() {
    char pattern[] = "/tmp/ox_fileops_XXXXXX";
    if (!mkdtemp(pattern)) ADD_FAILURE() << "mkdtemp failed";
    m_root = pattern;
}

TTempTree::~TTempTree() {
    // Directories a test made read-only must not stop the clean-up.
    std::system(("chmod -R u+rwx '" + m_root + "' 2>/dev/null; rm -rf '" + m_root + "'").c_str());
}

// mtime 0 leaves the times the write produced; any other value sets both access and modification
// time to it in whole seconds. The stream is a temporary, so the content is flushed and the file
// closed before utimensat runs.
void TTempTree::File(const std::string& rel, const std::string& content, long mtime) const {
    const std::string path = Path(rel);
    std::ofstream(path, std::ios::binary) << content;
    if (mtime != 0) {
        const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
}

void TTempTree::Dir(const std::string& rel) const {
    if (mkdir(Path(rel).c_str(), 0755) != 0) ADD_FAILURE() << "mkdir " << rel;
}

void TTempTree::Link(const std::string& rel, const std::string& target) const {
    if (symlink(target.c_str(), Path(rel).c_str()) != 0) ADD_FAILURE() << "symlink " << rel;
}

void TTempTree::Fifo(const std::string& rel) const {
    if (mkfifo(Path(rel).c_str(), 0644) != 0) ADD_FAILURE() << "mkfifo " << rel;
}

std::string TTempTree::Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses lstat, so a dangling link still counts as present.
bool TTempTree::Exists(const std::string& rel) const {
    struct stat st;
    return lstat(Path(rel).c_str(), &st) == 0;
}

namespace {

// Walks dir depth first, keying each entry by its path relative to the top. lstat keeps links
// unfollowed, so a link to a directory is recorded as l:target and never entered. An entry that
// vanishes before its lstat is skipped, and a directory that cannot be opened keeps only its own d
// entry.
void SnapshotInto(const std::string& dir, const std::string& prefix,
                  std::map<std::string, std::string>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        const std::string rel = prefix.empty() ? name : prefix + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            out[rel] = "d";
            SnapshotInto(path, rel, out);
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink adds no terminator, so the string is built from exactly n bytes; a failed
            // readlink gives just l:.
            const ssize_t n = readlink(path.c_str(), target, sizeof target);
            out[rel] = "l:" + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            out[rel] = "f:" + s.str();
        } else if (S_ISFIFO(st.st_mode)) {
            out[rel] = "p";
        } else if (S_ISSOCK(st.st_mode)) {
            out[rel] = "s";
        } else {
            // Whatever is left is taken as a device: c for a character device, b otherwise.
            out[rel] = S_ISCHR(st.st_mode) ? "c" : "b";
        }
    }
    closedir(d);
}

} // namespace

// Starting with an empty prefix makes top-level keys bare names such as a, and nested ones a/b.
// std::map keeps them sorted whatever order readdir returned them in, so two snapshots compare
// directly.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    SnapshotInto(dir, "", out);
    return out;
}

// The length is passed, so the copy does not stop at an embedded zero byte.
std::string Utf8(const Westring& text) {
    const Estring e = text.ToUtf8();
    return std::string(e.Text(), static_cast<size_t>(e.Length()));
}

// Every question is recorded before its answer is taken. With no answer queued, the test fails and
// 27 is returned, so the code under test can still carry on.
int CScriptedUi::Next(const std::string& what) {
    asked.push_back(what);
    if (onAsk) onAsk();
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << what;
        return 27;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

int CScriptedUi::Ask(const Westring& text, const Westring& detail, uint8_t set) {
    buttons.push_back(set);
    return Next(Utf8(text) + "|" + Utf8(detail));
}

// buttons gets 0xFF when typedYes is set and 0xFE otherwise, so a test reads it from the same list
// as the sets that Ask records.
int CScriptedUi::AskDeleteTree(const Westring& name, bool typedYes) {
    buttons.push_back(typedYes ? 0xFF : 0xFE);
    return Next("tree|" + Utf8(name));
}

// ---------------------------------------------------------------------------

int CFaultFs::Calls(FsCall call) const {
    // Uses find rather than operator[], so a const lookup does not insert; a call never checked
    // reads as 0.
    const auto found = m_calls.find(call);
    return found == m_calls.end() ? 0 : found->second;
}

// Empty for a descriptor this wrapper did not open or has closed; then only faults with an empty
// pathPart can match it.
std::string CFaultFs::PathOf(int fd) const {
    const auto found = m_fdPaths.find(fd);
    return found == m_fdPaths.end() ? std::string() : found->second;
}

// Counts the call and runs before even when a fault then fires. Faults are tried in vector order
// and the first match wins. skip lets matching calls through first; times counts failures down to
// 0, when the fault is spent, while -1 never runs out. Example: skip 1 with times 1 lets the first
// match through, fails the second and passes the third.
int CFaultFs::Check(FsCall call, const std::string& path) {
    ++m_calls[call];
    if (before) before(call, path);
    for (TFault& f : faults) {
        if (f.call != call || f.times == 0) continue;
        if (!f.pathPart.empty() && path.find(f.pathPart) == std::string::npos) continue;
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        if (f.times > 0) --f.times;
        return f.error;
    }
    return 0;
}

// Returns from the calling method with the injected error, so the real call is then never made.
#define OX_FAULT(call, path)                                                                       \
    if (const int injected = Check(call, path)) return injected

int CFaultFs::Lstat(const std::string& path, struct stat& st) {
    OX_FAULT(FsCall::Lstat, path);
    const int rc = m_real.Lstat(path, st);
    // alterLstat edits only successful results, and only after the fault check has passed.
    if (rc == 0 && alterLstat) alterLstat(path, st);
    return rc;
}
int CFaultFs::Stat(const std::string& path, struct stat& st) {
    OX_FAULT(FsCall::Stat, path);
    return m_real.Stat(path, st);
}
// Fstat and the other methods without OX_FAULT only forward: they are neither counted nor
// faultable.
int CFaultFs::Fstat(int fd, struct stat& st) {
    return m_real.Fstat(fd, st);
}
int CFaultFs::OpenRead(const std::string& path, FollowLinks follow, int& fd) {
    OX_FAULT(FsCall::OpenRead, path);
    const int rc = m_real.OpenRead(path, follow, fd);
    // Recording the path lets later data calls on fd be matched against pathPart.
    if (rc == 0) m_fdPaths[fd] = path;
    return rc;
}
int CFaultFs::CreateNew(const std::string& path, mode_t mode, int& fd) {
    OX_FAULT(FsCall::CreateNew, path);
    const int rc = m_real.CreateNew(path, mode, fd);
    if (rc == 0) m_fdPaths[fd] = path;
    return rc;
}
int CFaultFs::OpenSpecialWrite(const std::string& path, int& fd) {
    OX_FAULT(FsCall::OpenSpecialWrite, path);
    const int rc = m_real.OpenSpecialWrite(path, fd);
    if (rc == 0) m_fdPaths[fd] = path;
    return rc;
}
int CFaultFs::SetBlocking(int fd) {
    return m_real.SetBlocking(fd);
}
int CFaultFs::LockShared(int fd) {
    return m_real.LockShared(fd);
}
int CFaultFs::Close(int fd) {
    // Directory descriptors are closed without being counted or faulted.
    if (m_dirPaths.erase(fd) != 0) return m_real.Close(fd);
    const std::string path = PathOf(fd);
    m_fdPaths.erase(fd);
    // The real close runs before the fault check, so the descriptor is released even when an
    // injected error is returned.
    const int rc = m_real.Close(fd);
    OX_FAULT(FsCall::Close, path);
    return rc;
}
int CFaultFs::ReadAt(int fd, void* buffer, size_t size, uint64_t offset, size_t& got) {
    // got is cleared first, so an injected failure reports no bytes read.
    got = 0;
    OX_FAULT(FsCall::Read, PathOf(fd));
    return m_real.ReadAt(fd, buffer, size, offset, got);
}
int CFaultFs::Write(int fd, const void* data, size_t size, size_t& wrote) {
    wrote = 0;
    OX_FAULT(FsCall::Write, PathOf(fd));
    // The fault check comes before the space check. spaceLeft 0 gives ENOSPC, and a larger write
    // is cut to fit. Example: with spaceLeft 10, a 16-byte write writes at most 10 and leaves 0,
    // so the next write fails. UINT64_MAX means unlimited and is never decremented.
    if (spaceLeft == 0) return ENOSPC;
    if (size > spaceLeft) size = static_cast<size_t>(spaceLeft);
    const int rc = m_real.Write(fd, data, size, wrote);
    if (spaceLeft != UINT64_MAX) spaceLeft -= wrote;
    return rc;
}
int CFaultFs::CopyRange(int in, uint64_t offset, int out, size_t size, size_t& copied) {
    copied = 0;
    // ENOSYS is returned before Check, so with noKernelCopy set CopyRange is not counted and its
    // faults never fire. Otherwise the same space limit as Write applies.
    if (noKernelCopy) return ENOSYS;
    OX_FAULT(FsCall::CopyRange, PathOf(in));
    if (spaceLeft == 0) return ENOSPC;
    if (size > spaceLeft) size = static_cast<size_t>(spaceLeft);
    const int rc = m_real.CopyRange(in, offset, out, size, copied);
    if (spaceLeft != UINT64_MAX) spaceLeft -= copied;
    return rc;
}
int CFaultFs::SeekData(int fd, uint64_t from, uint64_t& at) {
    OX_FAULT(FsCall::SeekData, PathOf(fd));
    return m_real.SeekData(fd, from, at);
}
int CFaultFs::SeekHole(int fd, uint64_t from, uint64_t& at) {
    return m_real.SeekHole(fd, from, at);
}
int CFaultFs::SetPosition(int fd, uint64_t offset) {
    return m_real.SetPosition(fd, offset);
}
int CFaultFs::Truncate(int fd, uint64_t size) {
    OX_FAULT(FsCall::Truncate, PathOf(fd));
    return m_real.Truncate(fd, size);
}
int CFaultFs::WaitWritable(int fd, int ms) {
    return m_real.WaitWritable(fd, ms);
}
int CFaultFs::SetFileTimes(int fd, const struct timespec times[2]) {
    // The descriptor and path forms both count and fault as SetTimes, matched on the fd's path or
    // on the given path.
    OX_FAULT(FsCall::SetTimes, PathOf(fd));
    return m_real.SetFileTimes(fd, times);
}
int CFaultFs::SetFileMode(int fd, mode_t mode) {
    OX_FAULT(FsCall::SetMode, PathOf(fd));
    return m_real.SetFileMode(fd, mode);
}
int CFaultFs::SetPathTimes(const std::string& path, const struct timespec times[2],
                           FollowLinks follow) {
    OX_FAULT(FsCall::SetTimes, path);
    return m_real.SetPathTimes(path, times, follow);
}
int CFaultFs::SetPathMode(const std::string& path, mode_t mode) {
    OX_FAULT(FsCall::SetMode, path);
    return m_real.SetPathMode(path, mode);
}
int CFaultFs::SetOwner(const std::string& path, uid_t owner, gid_t group) {
    OX_FAULT(FsCall::SetOwner, path);
    return m_real.SetOwner(path, owner, group);
}
int CFaultFs::MakeDirectory(const std::string& path, mode_t mode) {
    OX_FAULT(FsCall::MakeDirectory, path);
    return m_real.MakeDirectory(path, mode);
}
int CFaultFs::RemoveDirectory(const std::string& path) {
    OX_FAULT(FsCall::RemoveDirectory, path);
    return m_real.RemoveDirectory(path);
}
int CFaultFs::Unlink(const std::string& path) {
    OX_FAULT(FsCall::Unlink, path);
    return m_real.Unlink(path);
}
int CFaultFs::OpenDirectory(const std::string& path, int& fd) {
    const int rc = m_real.OpenDirectory(path, fd);
    if (rc == 0) m_dirPaths[fd] = path;
    return rc;
}
int CFaultFs::UnlinkAt(int dirFd, const std::string& name) {
    // at throws std::out_of_range for a dirFd that did not come from OpenDirectory; the fault path
    // is the directory joined with name.
    OX_FAULT(FsCall::Unlink, JoinPath(m_dirPaths.at(dirFd), name));
    return m_real.UnlinkAt(dirFd, name);
}
int CFaultFs::Rename(const std::string& from, const std::string& to, ReplaceTarget replace) {
    // Rename faults are matched on the source path only.
    OX_FAULT(FsCall::Rename, from);
    return m_real.Rename(from, to, replace);
}
int CFaultFs::Symlink(const std::string& target, const std::string& path) {
    OX_FAULT(FsCall::Symlink, path);
    return m_real.Symlink(target, path);
}
int CFaultFs::ReadLink(const std::string& path, std::string& target) {
    return m_real.ReadLink(path, target);
}
int CFaultFs::MakeNode(const std::string& path, mode_t mode, dev_t device) {
    OX_FAULT(FsCall::MakeNode, path);
    return m_real.MakeNode(path, mode, device);
}
int CFaultFs::WriteAccess(const std::string& path) {
    OX_FAULT(FsCall::WriteAccess, path);
    return m_real.WriteAccess(path);
}
int CFaultFs::WriteAccessAt(int dirFd, const std::string& name, uid_t user) {
    OX_FAULT(FsCall::WriteAccess, JoinPath(m_dirPaths.at(dirFd), name));
    return m_real.WriteAccessAt(dirFd, name, user);
}
uid_t CFaultFs::EffectiveUser() {
    return m_real.EffectiveUser();
}
int CFaultFs::RealPath(const std::string& path, std::string& resolved) {
    return m_real.RealPath(path, resolved);
}
int CFaultFs::ListDirectory(const std::string& path, std::vector<TDirEntry>& names) {
    OX_FAULT(FsCall::List, path);
    return m_real.ListDirectory(path, names);
}
