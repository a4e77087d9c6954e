/*
 * Removes files, empty directories and whole trees, asking through the context when an entry is
 * read-only, when a directory is not empty, and when a call fails. The public calls lead into
 * RemoveFile, DeleteTreeBody and RemoveEmptyDirectory. Every step returns 1 when removed, 0 when
 * left in place, or a negative value to cancel; after an error box, Retry repeats the same step.
 * m_ctx.state holds the read-only choice, the tree All answer and the tree depth, so an All answer
 * lasts for the rest of the command. Each removal ends in Forget, which updates descriptions and
 * the directory tree.
 */
#include "fileops/delete_engine.h"

#include "fileops/byte_path.h"
#include "foundation/options.h"

#include <cerrno>
#include <vector>

namespace {

// A result outside 1, 0 and negative: no read-only question applied, so the caller goes on to its
// ordinary error handling.
constexpr int kNotReadOnly = 2;

// An entry that is already gone, or whose path no longer runs through a directory, counts as
// removed.
bool Gone(int rc) {
    return rc == ENOENT || rc == ENOTDIR;
}

// The error box's answer as a delete result; Retry is the caller's loop.
int Outcome(ErrorChoice choice) {
    return choice == ErrorChoice::Cancel ? kOpCancel : 0;
}

// Closes a directory opened for the *At calls when its walk ends.
class CDirectoryHandle {
public:
    // A negative fd means there is nothing to close, so the handle can be built even when the
    // directory could not be opened.
    CDirectoryHandle(IFileSystem& fs, int fd) : m_fs(fs), m_fd(fd) {}
    CDirectoryHandle(const CDirectoryHandle&) = delete;
    CDirectoryHandle& operator=(const CDirectoryHandle&) = delete;
    ~CDirectoryHandle() {
        if (m_fd >= 0) (void)m_fs.Close(m_fd);
    }

private:
    IFileSystem& m_fs;
    int m_fd;
};

} // namespace

// When descriptions are kept, removing the description file drops its directory's cached entry;
// any other name loses only its own line. A removed directory also drops its own cache entry and
// is reported to the tree.
void CDeleteEngine::Forget(const std::string& path, bool directory) {
    if (CDescriptions* d = m_ctx.descriptions) {
        const std::string name = NameOf(path);
        if (name == kDescriptionFile)
            d->Discard(DirOf(path));
        else
            d->Remove(DirOf(path), name);
        if (directory) d->Discard(path);
    }
    if (directory && m_ctx.tree) m_ctx.tree->DirectoryRemoved(path);
}

// All and None answer without asking. 'a' and 'e' also store their mode for the rest of the
// command, 'y' answers yes once, 27 cancels, and any other answer skips.
int CDeleteEngine::ReadOnlyAnswer(const char* question, const std::string& path) {
    switch (m_ctx.state.readOnly) {
    case ReadOnlyMode::All:
        return 1;
    case ReadOnlyMode::None:
        return 0;
    case ReadOnlyMode::Ask:
        break;
    }
    switch (m_ctx.Ask(question, path, kMbOkCancelSkipAllNone)) {
    case 'a':
        m_ctx.state.readOnly = ReadOnlyMode::All;
        return 1;
    case 'e':
        m_ctx.state.readOnly = ReadOnlyMode::None;
        return 0;
    case 'y':
        return 1;
    case 27:
        return kOpCancel;
    default:
        return 0;
    }
}

int CDeleteEngine::ReadOnlyFileAnswer(const std::string& path) {
    // Read-only means the file refuses writing while its directory would
    // let it go; anything else is a plain "Access Denied".
    if (m_ctx.fs.WriteAccess(DirOf(path)) != 0) return kNotReadOnly;
    return ReadOnlyAnswer("File is Read Only, Delete anyway?", path);
}

int CDeleteEngine::ReadOnlyDirectoryAnswer(const std::string& path) {
    // Only EACCES counts as read-only; success or any other error is not.
    if (m_ctx.fs.WriteAccess(path) != EACCES) return kNotReadOnly;
    return ReadOnlyAnswer("Directory is Read Only, Delete anyway?", path);
}

int CDeleteEngine::ClearReadOnlyDirectory(const std::string& path) {
    const int answer = ReadOnlyDirectoryAnswer(path);
    if (answer != 1) return answer;
    struct stat st;
    // Keeps the permission bits and adds owner write; if either call fails, the user is told and
    // the directory is skipped (0).
    if (m_ctx.fs.Lstat(path, st) != 0 ||
        m_ctx.fs.SetPathMode(path, (st.st_mode & 07777) | S_IWUSR) != 0) {
        m_ctx.Tell("Unable to clear Read Only flag", path);
        return 0;
    }
    return 1;
}

int CDeleteEngine::ConfirmReadOnlyFile(const std::string& path) {
    // A writable file, or any error other than EACCES, needs no question. A file in a directory
    // that refuses writing also gives 1, so the later removal reports the failure itself.
    if (m_ctx.fs.WriteAccess(path) != EACCES) return 1;
    const int answer = ReadOnlyFileAnswer(path);
    return answer == kNotReadOnly ? 1 : answer;
}

int CDeleteEngine::DeleteFile(const std::string& path, DeleteMode mode) {
    // Only closes the window; the path is ignored.
    if (mode == DeleteMode::CloseWindow) {
        m_ctx.ui.CloseDeleting();
        return 0;
    }
    return RemoveFile(path, -1, std::string(), mode);
}

int CDeleteEngine::RemoveFile(const std::string& path, int dirFd, const std::string& name,
                              DeleteMode mode) {
    // The silent modes never show the window.
    if (mode == DeleteMode::Single || mode == DeleteMode::OneOfMany)
        m_ctx.ui.ShowDeleting(DisplayName(path));
    for (;;) {
        // With an open directory, access is checked by name for the effective user found at
        // construction; otherwise it is checked by the full path.
        int rc =
            dirFd >= 0 ? m_ctx.fs.WriteAccessAt(dirFd, name, m_user) : m_ctx.fs.WriteAccess(path);
        if (Gone(rc)) return 1;
        if (rc == EACCES) {
            // SilentForced skips the question. A yes clears rc so removal goes ahead, and a skip
            // or cancel is returned as is. kNotReadOnly keeps EACCES, so the error box reports it.
            const int answer = mode == DeleteMode::SilentForced ? 1 : ReadOnlyFileAnswer(path);
            if (answer != kNotReadOnly) {
                if (answer != 1) return answer;
                rc = 0;
            }
        }
        if (rc == 0) {
            rc = dirFd >= 0 ? m_ctx.fs.UnlinkAt(dirFd, name) : m_ctx.fs.Unlink(path);
            // An entry that vanished between the check and the unlink counts as deleted too.
            if (rc == 0 || Gone(rc)) {
                Forget(path, false);
                return 1;
            }
        }
        // Retry starts again from the access check, so the read-only question can come up again.
        const ErrorChoice choice = AskAboutError(m_ctx, rc, path);
        if (choice != ErrorChoice::Retry) return Outcome(choice);
    }
}

bool CDeleteEngine::OnlyDescriptionFile(const std::string& path) {
    std::vector<TDirEntry> names;
    // True only when the listing succeeds and its single entry is the description file.
    return m_ctx.fs.ListDirectory(path, names) == 0 && names.size() == 1 &&
           names[0].name == kDescriptionFile;
}

int CDeleteEngine::DeleteDirectory(const std::string& path, const TDeleteFilter& filter) {
    // A ".." entry is never removed; it is reported as skipped.
    if (NameOf(path) == "..") return 0;
    // Each recovery is tried at most once, so the loop cannot spin on a condition that keeps
    // coming back.
    bool descriptionTried = false;
    bool readOnlyCleared = false;
    for (;;) {
        const int rc = m_ctx.fs.RemoveDirectory(path);
        if (rc == 0) {
            Forget(path, true);
            return 1;
        }
        // A directory holding only its description file loses that file without a question, and
        // removal is tried again.
        if (rc == ENOTEMPTY || rc == EEXIST) {
            if (!descriptionTried && OnlyDescriptionFile(path)) {
                descriptionTried = true;
                if (m_ctx.fs.Unlink(JoinPath(path, kDescriptionFile)) == 0) continue;
            }
            const int bits = m_ctx.settings.confirmations;
            // Asked only at the outer level, when the kConfirmDeleteNonEmptyDir bit is clear and
            // All has not been answered; the second argument is true when kConfirmTypedYes is
            // clear.
            if (m_ctx.state.treeDepth == 0 && !(bits & kConfirmDeleteNonEmptyDir) &&
                !m_ctx.state.treeAll) {
                const int answer = m_ctx.AskDeleteTree(path, !(bits & kConfirmTypedYes));
                // 'a' answers for the rest of the command, and anything other than 'a' or 'y'
                // cancels it.
                if (answer == 'a')
                    m_ctx.state.treeAll = true;
                else if (answer != 'y')
                    return kOpCancel;
            }
            return DeleteTree(path, filter);
        }
        if (rc == ENOTDIR) {
            m_ctx.Tell("Directory does not exist, cannot delete", path);
            return 0;
        }
        // After a yes clears the read-only flag, removal is tried again; a skip or cancel from the
        // question is returned.
        if (rc == EACCES && !readOnlyCleared) {
            const int answer = ClearReadOnlyDirectory(path);
            if (answer != kNotReadOnly) {
                if (answer != 1) return answer;
                readOnlyCleared = true;
                continue;
            }
        }
        const ErrorChoice choice = AskAboutError(m_ctx, rc, path);
        if (choice != ErrorChoice::Retry) return Outcome(choice);
    }
}

int CDeleteEngine::DeleteTree(const std::string& path, const TDeleteFilter& filter) {
    CNesting depth(m_ctx.state.treeDepth);
    struct stat st;
    // The top directory's device bounds the walk; if lstat fails for another reason, device 0
    // turns the mount check off.
    const int rc = m_ctx.fs.Lstat(path, st);
    if (Gone(rc)) return 1;
    return DeleteTreeBody(path, rc == 0 ? st.st_dev : 0, filter);
}

int CDeleteEngine::DeleteTreeBody(const std::string& path, dev_t device,
                                  const TDeleteFilter& filter) {
    // The entries of a directory that refuses writing cannot go: ask first.
    const int readOnly = ClearReadOnlyDirectory(path);
    // A skip (0) or cancel ends the walk here; 1 and kNotReadOnly go on to the entries.
    if (readOnly != kNotReadOnly && readOnly != 1) return readOnly;
    // Files go by name relative to the open directory, as the kernel then
    // needs no walk of the whole path for each. The open never follows a
    // link: a link (or file) that took the directory's place since it was
    // looked at is removed as a file, not entered; a filter leaves it.
    int dirFd = -1;
    const int opened = m_ctx.fs.OpenDirectory(path, dirFd);
    if (opened == ELOOP || opened == ENOTDIR)
        return filter ? 0 : DeleteFile(path, DeleteMode::OneOfMany);
    if (opened != 0) dirFd = -1; // by full paths, as far as that gets
    // Closes dirFd on every return path below.
    const CDirectoryHandle handle(m_ctx.fs, dirFd);
    std::vector<TDirEntry> names;
    for (;;) {
        const int rc = m_ctx.fs.ListDirectory(path, names);
        if (rc == 0) break;
        if (Gone(rc)) return 1;
        const ErrorChoice choice = AskAboutError(m_ctx, rc, path);
        if (choice != ErrorChoice::Retry) return Outcome(choice);
    }
    bool left = false;
    for (const TDirEntry& entry : names) {
        // A pending cancel is checked before each entry, so a large directory stops between
        // entries.
        if (m_ctx.CancelPending()) return kOpCancel;
        const std::string full = JoinPath(path, entry.name);
        // Files need no look-up unless a filter wants their details.
        struct stat st = {};
        if (entry.kind != EntryKind::Other || filter) {
            const int rc = m_ctx.fs.Lstat(full, st);
            if (Gone(rc)) continue;
            if (rc != 0) {
                const ErrorChoice choice = AskAboutError(m_ctx, rc, full);
                if (choice == ErrorChoice::Cancel) return kOpCancel;
                // Unless the user cancels, an entry that cannot be examined stays, and its
                // directory is kept.
                left = true;
                continue;
            }
        }
        int result;
        if (S_ISDIR(st.st_mode) && device != 0 && st.st_dev != device) {
            // Another file system mounted here: its files are not part of
            // this tree. Only the (then busy) mount point itself may go.
            result = RemoveEmptyDirectory(full);
        } else if (S_ISDIR(st.st_mode)) {
            // Recursion calls this body directly, so neither the tree question nor the depth
            // counter of DeleteTree is involved.
            result = DeleteTreeBody(full, device, filter);
        } else if (filter && !filter(path, entry.name, st)) {
            // Entries the filter rejects stay, which also keeps their directory.
            result = 0;
        } else {
            result = RemoveFile(full, dirFd, entry.name, DeleteMode::OneOfMany);
        }
        // A cancel anywhere below ends the whole walk at once.
        if (result < 0) return result;
        if (result == 0) left = true;
    }
    // Anything left in place keeps this directory, and the 0 passes up so each parent is kept as
    // well.
    if (left) return 0;
    return RemoveEmptyDirectory(path);
}

int CDeleteEngine::RemoveEmptyDirectory(const std::string& path) {
    for (;;) {
        const int rc = m_ctx.fs.RemoveDirectory(path);
        // A directory that is already gone counts as removed; other errors go to the error box,
        // where Retry tries again.
        if (rc == 0 || rc == ENOENT) {
            Forget(path, true);
            return 1;
        }
        const ErrorChoice choice = AskAboutError(m_ctx, rc, path);
        if (choice != ErrorChoice::Retry) return Outcome(choice);
    }
}
