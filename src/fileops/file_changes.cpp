/*
 * The IFileChanges that calls the system directly, plus RetryLoop and the path helpers used by the
 * change commands. Each wrapper passes its 0 or -1 result through Result, which returns 0 or
 * errno. RealFileChanges hands every caller the same function-local static instance. RetryLoop
 * repeats an operation through IChangeUi's error box and turns the answer into the per-item result
 * rule.
 */
#include "fileops/file_changes.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Must run right after the system call, before anything else can change errno.
int Result(int rc) {
    return rc == 0 ? 0 : errno;
}

class CRealFileChanges : public IFileChanges {
public:
    int Lstat(const std::string& path, struct stat& st) override {
        return Result(::lstat(path.c_str(), &st));
    }
    int Stat(const std::string& path, struct stat& st) override {
        return Result(::stat(path.c_str(), &st));
    }
    int SetOwner(const std::string& path, uid_t owner, gid_t group) override {
        return Result(::chown(path.c_str(), owner, group));
    }
    int SetPathMode(const std::string& path, mode_t mode) override {
        return Result(::chmod(path.c_str(), mode));
    }
    int SetPathTimes(const std::string& path, const struct timespec times[2]) override {
        return Result(::utimensat(AT_FDCWD, path.c_str(), times, 0));
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // EINVAL or ENOSYS means the flag or the call is not supported; any other error is the
        // real answer.
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // File systems without the flag: look first. The window between
        // the look and the rename is the best such a file system allows.
        struct stat st;
        // lstat, so even a dangling link at `to` counts as existing.
        if (::lstat(to.c_str(), &st) == 0) return EEXIST;
        return Result(::rename(from.c_str(), to.c_str()));
    }
    int Symlink(const std::string& target, const std::string& path) override {
        return Result(::symlink(target.c_str(), path.c_str()));
    }
    int ListDirectory(const std::string& path, std::vector<std::string>& names) override {
        names.clear();
        // The deleter closes the directory on every return, including the error returns.
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
        if (!dir) return errno;
        for (;;) {
            // readdir returns null both at the end and on error; clearing errno first makes the
            // end return 0.
            errno = 0;
            const dirent* d = ::readdir(dir.get());
            if (!d) return errno;
            const std::string name = d->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
    }
};

} // namespace

IFileChanges& RealFileChanges() {
    static CRealFileChanges fs;
    return fs;
}

int RetryLoop(IChangeUi& ui, const std::function<int()>& op, const std::string& source,
              const std::string& destination) {
    // Retry calls op again without limit; Skip returns the positive error code; Cancel returns -1.
    for (;;) {
        const int code = op();
        if (code == 0) return 0;
        switch (ui.AskAboutError(code, source, destination)) {
        case ChangeChoice::Retry:
            continue;
        case ChangeChoice::Skip:
            return code;
        case ChangeChoice::Cancel:
            return -1;
        }
    }
}

// For example, "/" gives "/name", "a/" gives "a/name", and an empty directory gives the name
// alone.
std::string JoinName(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

Westring ShownName(const std::string& path) {
    Westring text;
    (void)text.FromUtf8(path.c_str(), static_cast<int>(path.size()));
    return text;
}
