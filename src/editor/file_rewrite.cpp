/*
 * Saves a file either by streaming the new content into a CReplaceFile that is committed over the
 * old file, or by gathering the whole content and overwriting the existing file through its own
 * descriptor. RewriteFile resolves symbolic links first. It then chooses the way from a stat of
 * the final target. It writes in place for non-plain files, for files with several hard links, and
 * for an existing file whose replacement cannot be opened for lack of permission. Every system
 * call goes through an IRewriteCalls, which a caller may pass.
 */
#include "editor/file_rewrite.h"

#include "foundation/replace_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ssize_t IRewriteCalls::WriteAt(int fd, const void* data, size_t count, off_t offset) {
    return ::pwrite(fd, data, count, offset);
}
int IRewriteCalls::Truncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

IRewriteCalls& SystemRewriteCalls() {
    static IRewriteCalls calls;
    return calls;
}

namespace {

// The directory used to resolve a relative link: "a/b" gives "a", "/b" gives "/", and "b" gives
// ".".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t CurrentUmask() {
    // From /proc, so the process mask is never changed, not even briefly.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    // Without that line, umask sets 022 and returns the old mask, which the second call puts back.
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Writes all of data, at offset (or where the file stands when offset is
// negative); 0 or errno (a write that makes no progress is EIO).
int WriteAll(IRewriteCalls& calls, int fd, std::string_view data, off_t offset = -1) {
    size_t done = 0;
    while (done < data.size()) {
        const char* p = data.data() + done;
        const size_t left = data.size() - done;
        // In offset mode each retry starts after the last byte already written; EINTR retries the
        // same piece.
        const ssize_t n = offset < 0
                              ? calls.Write(fd, p, left)
                              : calls.WriteAt(fd, p, left, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int RewriteInPlace(IRewriteCalls& calls, const std::string& target, std::string_view data) {
    // There is no O_TRUNC: the old content stays until it is overwritten, which is what lets a
    // failed growth be cut back to the old file.
    const int fd = calls.Open(target.c_str(), O_WRONLY | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        calls.Close(fd);
        return err;
    }
    // Not a plain file: there is no size to rely on, so the data is written once, in order, from
    // where the descriptor stands, with nothing cut back.
    if (!S_ISREG(st.st_mode)) {
        int err = WriteAll(calls, fd, data);
        if (calls.Close(fd) != 0 && err == 0) err = errno;
        return err;
    }
    const size_t old = static_cast<size_t>(st.st_size);
    if (data.size() > old) {
        // First what lies beyond the old end: if the disk is full, the old
        // content has not been touched yet and the file is cut back.
        int err = WriteAll(calls, fd, data.substr(old), static_cast<off_t>(old));
        if (err == 0 && calls.Fsync(fd) != 0) err = errno;
        if (err != 0) {
            (void)calls.Truncate(fd, static_cast<off_t>(old));
            (void)calls.Fsync(fd);
            calls.Close(fd);
            return err;
        }
    }
    // Example: with an old size of 10 and a new size of 15, bytes 10..14 already went to offset 10
    // and now bytes 0..9 go to offset 0. With a new size of 6, the 6 bytes go to offset 0 and the
    // file is truncated to 6.
    int err = WriteAll(calls, fd, data.substr(0, std::min(old, data.size())), 0);
    if (err == 0 && data.size() < old && calls.Truncate(fd, static_cast<off_t>(data.size())) != 0)
        err = errno;
    if (err == 0 && calls.Fsync(fd) != 0) err = errno;
    if (calls.Close(fd) != 0 && err == 0) err = errno;
    return err;
}

} // namespace

// Follows at most 40 links, resolving a relative target against the link's own directory, so /d/l
// pointing to t gives /d/t. It stops at the first path that lstat cannot read or that is not a
// link, which is how a dangling link yields its missing target.
std::string FollowLinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string target(static_cast<size_t>(PATH_MAX), '\0');
        const ssize_t n = readlink(p.c_str(), target.data(), target.size());
        if (n <= 0) return p;
        target.resize(static_cast<size_t>(n));
        p = target[0] == '/' ? target : DirectoryOf(p) + "/" + target;
    }
    return p;
}

TRewriteResult RewriteFile(const std::string& path, std::string_view data, IRewriteCalls* callsIn,
                           mode_t newFileMode) {
    return RewriteFile(
        path, [data](const TWritePiece& write) { return write(data); }, callsIn, newFileMode);
}

TRewriteResult RewriteFile(const std::string& path, const TContentWriter& content,
                           IRewriteCalls* callsIn, mode_t newFileMode) {
    IRewriteCalls& calls = callsIn ? *callsIn : SystemRewriteCalls();
    TRewriteResult result;
    result.target = FollowLinks(path);
    const std::string& target = result.target;
    // Writing in place needs the final size before it starts, so the pieces are gathered first; a
    // content error returns before the file is opened.
    auto inPlace = [&] {
        result.way = RewriteWay::InPlace;
        std::string data;
        result.error = content([&data](std::string_view piece) {
            data.append(piece);
            return 0;
        });
        if (result.error == 0) result.error = RewriteInPlace(calls, target, data);
    };
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    // A missing target is fine, since it will be created; any other stat failure is reported and
    // nothing is written.
    if (!exists && errno != ENOENT) {
        result.error = errno;
        return result;
    }
    if (exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1)) {
        inPlace();
        return result;
    }
    TReplaceOptions options;
    options.calls = &calls;
    // Example: with a umask of 022, a new file gets 0644.
    options.newFileMode = newFileMode != 0 ? newFileMode : (0666 & ~CurrentUmask());
    CReplaceFile out;
    if (const int err = out.Open(Estring(target.c_str()), options)) {
        // A directory the user may not write: the file itself may still be
        // writable, and writing it in place is all that is left.
        if (exists && (err == EACCES || err == EPERM))
            inPlace();
        else
            result.error = err;
        return result;
    }
    // The pieces stream into the new file, and Commit is reached only when the content and every
    // write succeeded.
    result.way = exists ? RewriteWay::Renamed : RewriteWay::Created;
    result.error = content([&out](std::string_view piece) { return out.Write(piece); });
    if (result.error == 0) result.error = out.Commit();
    return result;
}
