/*
 * Copies and moves files and whole trees for the copy and move commands. MoveFile first tries a
 * plain rename and falls back to CopyLoop when the rename crosses devices. CopyLoop retries
 * CopyItem and settles an existing destination, a file open for writing and other errors with the
 * user. CopyItem picks the copy by kind: CopyDirectory and CopyEntries recurse through CopyFile or
 * MoveFile, and CopyRegular goes through CopyData, CopySpan and WriteAll. Finish ends each
 * successful item and deletes the source of a move. "All" answers live in m_ctx.state across
 * items, while m_created and m_sourceDirs hold the directories made for, and being listed in, the
 * current chosen item.
 */
#include "fileops/copy_engine.h"

#include "fileops/byte_path.h"
#include "fileops/temp_name.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// Devices, FIFOs and sockets: the kinds CopySpecial makes anew, and that CopyRegular writes into
// rather than replaces when one is already at the destination.
bool IsSpecial(mode_t mode) {
    return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// Seconds decide first and nanoseconds only break a tie, and equal times are not newer, so
// "IfOlder" leaves a destination with the same time alone. Example: a at 10.5 s and b at 10.2 s
// gives true; a at 9.9 s and b at 10.0 s gives false.
bool Newer(const struct stat& a, const struct stat& b) {
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

} // namespace

// The effective ids are read once; PermissionsFor compares every source's owner and group against
// them.
CCopyEngine::CCopyEngine(TFileOpContext& ctx, CDeleteEngine& deleter)
    : m_ctx(ctx), m_deleter(deleter), m_uid(geteuid()), m_gid(getegid()) {}

mode_t CCopyEngine::PermissionsFor(const struct stat& st) const {
    // 07777 keeps the permission, set-id and sticky bits and drops the file type. Example: a file
    // of another owner with mode 0104755 gives 0755, because its set-user-id bit (04000) is
    // cleared.
    mode_t mode = st.st_mode & 07777;
    // The copy belongs to whoever runs the program: set-id bits made for
    // another owner must not come with it.
    if (st.st_uid != m_uid) mode &= ~static_cast<mode_t>(S_ISUID);
    if (st.st_gid != m_gid) mode &= ~static_cast<mode_t>(S_ISGID);
    return mode;
}

// A linear search. The list is cleared whenever CopyFile or MoveFile starts at depth 0, so it
// stays as short as the directories made for one chosen item.
bool CCopyEngine::Created(const TIdentity& id) const {
    return std::find(m_created.begin(), m_created.end(), id) != m_created.end();
}

// Equal names count as the same item without touching the disk. Otherwise the source is looked at
// as the copy will read it, following a link only with kCopyDereference, and the destination is
// never followed. If either look fails, the two are treated as different.
bool CCopyEngine::SameItem(const std::string& src, const std::string& dst, unsigned flags) {
    if (src == dst) return true;
    struct stat a, b;
    const int rc = (flags & kCopyDereference) ? m_ctx.fs.Stat(src, a) : m_ctx.fs.Lstat(src, a);
    return rc == 0 && m_ctx.fs.Lstat(dst, b) == 0 && IdentityOf(a) == IdentityOf(b);
}

bool CCopyEngine::IntoItself(const struct stat& srcDir, const std::string& dst) {
    // Walk up from the destination as the system resolves it, so a link,
    // a bind mount or ".." cannot hide that it lies inside the source.
    std::string existing = dst;
    struct stat st;
    // The destination often does not exist yet, so the walk starts from its nearest existing
    // ancestor.
    while (m_ctx.fs.Lstat(existing, st) != 0 && existing != "/" && existing != ".")
        existing = DirOf(existing);
    std::string real;
    // If the path cannot be resolved, the unresolved path is walked instead.
    if (m_ctx.fs.RealPath(existing, real) != 0) real = existing;
    // Each ancestor is compared by device and inode with the source directory. Example: source /a
    // and destination /b/c, where /b is a link to /a/x. Resolving gives /a/x, which differs from
    // /a, and its parent /a matches, so the result is true.
    for (;;) {
        if (m_ctx.fs.Stat(real, st) == 0 && IdentityOf(st) == IdentityOf(srcDir)) return true;
        // The walk stops at the root, at "." or at an empty string, so it ends for absolute and
        // relative paths alike.
        if (real == "/" || real == "." || real.empty()) return false;
        real = DirOf(real);
    }
}

int CCopyEngine::CannotOverwriteItself(const std::string& src, int code) {
    // Only Esc (27) cancels the command. Any other answer returns the given code, so the item
    // counts as skipped.
    return m_ctx.Ask("File cannot overwrite itself", src, kMbOkCancel) == 27 ? kOpCancel : code;
}

// "Always" and "Never" answer without a dialog, with 'y' and 's' respectively. Callers treat 's'
// like any unlisted answer and skip the item. "IfOlder" reaches the dialog just as "Ask" does.
int CCopyEngine::AskOverwrite(const std::string& dst, uint8_t buttons) {
    switch (m_ctx.state.overwrite) {
    case OverwriteMode::Always:
        return 'y';
    case OverwriteMode::Never:
        return 's';
    case OverwriteMode::Ask:
    case OverwriteMode::IfOlder:
        break;
    }
    return m_ctx.Ask("File already exists, Overwrite?", dst, buttons);
}

// ---------------------------------------------------------------------------
// Per-file copy and move

int CCopyEngine::CopyFile(const std::string& src, const std::string& dst, int index, int count,
                          unsigned flags) {
    // Progress is announced once per item, before any retries.
    if (m_ctx.progress) m_ctx.progress->BeginFile("Copying", src, dst, index, count);
    // Only an item the user chose clears the list of made directories. Nested calls from
    // CopyEntries keep it, so the directories made for the item stay known during its recursion.
    if (m_depth == 0) m_created.clear();
    return CopyLoop(src, dst, Operation::Copy, flags);
}

int CCopyEngine::CopyLoop(const std::string& src, const std::string& dst, Operation op,
                          unsigned flags) {
    // The destination is looked at only when it matters (a time test, or
    // the copy found something there): most copies go to new names.
    struct stat dstSt;
    // look() calls Lstat at most once per call. After that its results stay fixed for every retry
    // of the loop.
    bool looked = false, existed = false, isDir = false, special = false;
    auto look = [&] {
        if (looked) return;
        looked = true;
        existed = m_ctx.fs.Lstat(dst, dstSt) == 0;
        isDir = existed && S_ISDIR(dstSt.st_mode);
        special = existed && IsSpecial(dstSt.st_mode);
    };
    bool overwrite = m_ctx.state.overwrite == OverwriteMode::Always;
    // Only a copy offers the "Older" choice, which comes back as 'd'.
    const uint8_t buttons =
        op == Operation::Copy ? kMbOkCancelSkipAllNoneOlder : kMbOkCancelSkipAllNone;
    for (;;) {
        if (m_ctx.state.overwrite == OverwriteMode::IfOlder) look();
        // Under "IfOlder", an existing non-directory is replaced only by a strictly newer source,
        // and otherwise the item counts as done without copying. If the source cannot be stat'ed,
        // the copy goes ahead as an overwrite.
        if (existed && !isDir && !overwrite && m_ctx.state.overwrite == OverwriteMode::IfOlder) {
            struct stat srcSt;
            const int rc =
                (flags & kCopyDereference) ? m_ctx.fs.Stat(src, srcSt) : m_ctx.fs.Lstat(src, srcSt);
            if (rc == 0 && !Newer(srcSt, dstSt)) return kOpDone;
            overwrite = true;
        }
        // After an "All" answer to the open-for-writing question, every later file skips the lock
        // test.
        if (m_ctx.state.openForWriting == OpenWriteAnswer::All) flags |= kCopyIgnoreWriters;
        // This is reset before each attempt, so a Skip chosen inside CopySpan during this attempt
        // is recognised below.
        m_readErrorReported = false;
        const int rc = CopyItem(src, dst, overwrite, op, flags);
        // These results are final and need no question. Any negative code ends the command as a
        // cancel.
        if (rc == kOpDone || rc == kOpDeclinedMerge || rc == kOpIncomplete) return rc;
        if (rc < 0) return kOpCancel;
        // The user already chose Skip at CopySpan's read-error question, so it is not asked again.
        if (rc == EIO && m_readErrorReported) return rc;
        // A stored "None" skips the file silently. 'a' and 'e' store the choice for later files.
        // Only 'y' or 'a' retries the file with the lock test turned off.
        if (rc == kOpOpenForWriting) {
            if (m_ctx.state.openForWriting == OpenWriteAnswer::None) return rc;
            const int answer =
                m_ctx.Ask("File is open for writing, copy anyway?", src, kMbOkCancelSkipAllNone);
            if (answer == 27) return kOpCancel;
            if (answer == 'a') m_ctx.state.openForWriting = OpenWriteAnswer::All;
            if (answer == 'e') m_ctx.state.openForWriting = OpenWriteAnswer::None;
            if (answer != 'y' && answer != 'a') return rc;
            flags |= kCopyIgnoreWriters;
            continue;
        }
        // Only now is the destination looked at, once the copy has found something there.
        if (rc == EEXIST) look();
        // The overwrite question covers only an existing plain file or link that is not yet
        // approved for replacing. A directory, a device or FIFO, or an already approved overwrite
        // falls to the error question below.
        if (rc == EEXIST && existed && !isDir && !special && !overwrite) {
            // Replacing the source with itself would destroy it, so this is checked before any
            // question.
            if (SameItem(src, dst, flags)) return CannotOverwriteItself(src, rc);
            const int answer = AskOverwrite(dst, buttons);
            switch (answer) {
            // "All" stores Always and then acts as 'y'.
            case 'a':
                m_ctx.state.overwrite = OverwriteMode::Always;
                [[fallthrough]];
            case 'y': {
                // A negative answer cancels the command, zero keeps the file and skips the item,
                // and anything else retries with overwrite set.
                const int go = m_deleter.ConfirmReadOnlyFile(dst);
                if (go < 0) return kOpCancel;
                if (go == 0) return rc;
                overwrite = true;
                continue;
            }
            // The answer switches to "IfOlder", and the loop's time test then decides.
            case 'd':
                m_ctx.state.overwrite = OverwriteMode::IfOlder;
                continue;
            case 'e':
                m_ctx.state.overwrite = OverwriteMode::Never;
                return rc;
            case 27:
                return kOpCancel;
            default:
                return rc;
            }
        }
        // An EEXIST left to the error question must still not end up writing over the source.
        if (rc == EEXIST && SameItem(src, dst, flags)) return CannotOverwriteItself(src, rc);
        // Retry runs the loop again, Skip returns the error code and Cancel stops the command.
        const ErrorChoice choice = AskAboutError(m_ctx, rc, src, dst);
        if (choice == ErrorChoice::Cancel) return kOpCancel;
        if (choice == ErrorChoice::Skip) return rc;
    }
}

int CCopyEngine::MoveFile(const std::string& src, const std::string& dst, int index, int count,
                          unsigned flags) {
    if (m_ctx.progress) m_ctx.progress->BeginFile("Moving", src, dst, index, count);
    if (m_depth == 0) m_created.clear();
    // crossDevice stays set in the shared state, so once a rename has failed with EXDEV, later
    // moves go straight to copy and delete.
    if (m_ctx.state.crossDevice) return CopyLoop(src, dst, Operation::Move, flags);
    struct stat srcSt;
    // The check runs on the destination's parent because the destination itself usually does not
    // exist yet.
    if (m_ctx.fs.Lstat(src, srcSt) == 0 && S_ISDIR(srcSt.st_mode) && src != dst &&
        IntoItself(srcSt, DirOf(dst))) {
        m_ctx.Tell("Directory cannot be copied into itself", src);
        return kOpCancel;
    }
    for (;;) {
        // Without replacing, an existing destination comes back as EEXIST for MoveOverExisting to
        // decide, and is never replaced unasked.
        const int rc = m_ctx.fs.Rename(src, dst, ReplaceTarget::No);
        if (rc == 0) {
            if (m_ctx.descriptions) m_ctx.descriptions->Move(src, dst);
            if (S_ISDIR(srcSt.st_mode) && m_ctx.tree) m_ctx.tree->DirectoryMoved(src, dst);
            return kOpDone;
        }
        // A move across devices becomes copy and delete.
        if (rc == EXDEV) {
            m_ctx.state.crossDevice = true;
            return CopyLoop(src, dst, Operation::Move, flags);
        }
        struct stat dstSt;
        // This runs only if both names still exist; if either vanished in the meantime, the error
        // question handles the code.
        if (rc == EEXIST && m_ctx.fs.Lstat(src, srcSt) == 0 && m_ctx.fs.Lstat(dst, dstSt) == 0)
            return MoveOverExisting(src, dst, srcSt, dstSt);
        const ErrorChoice choice = AskAboutError(m_ctx, rc, src, dst);
        if (choice == ErrorChoice::Cancel) return kOpCancel;
        if (choice == ErrorChoice::Skip) return rc;
    }
}

int CCopyEngine::MoveOverExisting(const std::string& src, const std::string& dst,
                                  const struct stat& srcSt, const struct stat& dstSt) {
    // Two names of the same file reach here.
    if (src == dst || IdentityOf(srcSt) == IdentityOf(dstSt)) {
        // Another name of the same file. On a file system that ignores case
        // this is a change of case, which a plain rename performs; for hard
        // links and names through links it changes nothing and loses nothing.
        struct stat after;
        // After the rename, the source name must be gone (ENOENT). A rename between two names of
        // one file is allowed to do nothing, and then the "cannot overwrite itself" question
        // follows instead.
        if (src != dst && m_ctx.fs.Rename(src, dst, ReplaceTarget::Yes) == 0 &&
            m_ctx.fs.Lstat(src, after) == ENOENT)
            return kOpDone;
        return CannotOverwriteItself(src, EEXIST);
    }
    const bool srcDir = S_ISDIR(srcSt.st_mode);
    const bool dstDir = S_ISDIR(dstSt.st_mode);
    // Two directories are merged entry by entry.
    if (srcDir && dstDir) return MergeDirectories(src, dst, 0);
    // Mismatched kinds are reported as ENOTDIR (directory onto file) or EISDIR (file onto
    // directory). Only two non-directories get the overwrite question at first.
    int rc = srcDir ? ENOTDIR : dstDir ? EISDIR : EEXIST;
    bool decided = false;
    for (;;) {
        // decided means the question is settled, so later passes of the loop re-run only the
        // rename.
        if (rc == EEXIST && !decided) {
            // Under "IfOlder", an older or equal source is counted done and stays where it is,
            // while a newer one replaces the destination without a question.
            if (m_ctx.state.overwrite == OverwriteMode::IfOlder) {
                if (!Newer(srcSt, dstSt)) return kOpDone;
            } else {
                const int answer = AskOverwrite(dst, kMbOkCancelSkipAllNone);
                if (answer == 27) return kOpCancel;
                if (answer == 'a') m_ctx.state.overwrite = OverwriteMode::Always;
                if (answer == 'e') m_ctx.state.overwrite = OverwriteMode::Never;
                // Every other answer, including 's' from a stored "Never", leaves both files as
                // they are.
                if (answer != 'y' && answer != 'a') return EEXIST;
            }
            const int go = m_deleter.ConfirmReadOnlyFile(dst);
            if (go < 0) return kOpCancel;
            if (go == 0) return EEXIST;
            decided = true;
            // One step: the old destination is replaced, never removed first.
            rc = m_ctx.fs.Rename(src, dst, ReplaceTarget::Yes);
            if (rc == 0) {
                if (m_ctx.descriptions) m_ctx.descriptions->Move(src, dst);
                return kOpDone;
            }
            // The replacing copy runs with no flags, so links are copied as links.
            if (rc == EXDEV) {
                m_ctx.state.crossDevice = true;
                return CopyLoop(src, dst, Operation::Move, 0);
            }
        }
        const ErrorChoice choice = AskAboutError(m_ctx, rc, src, dst);
        if (choice == ErrorChoice::Cancel) return kOpCancel;
        if (choice == ErrorChoice::Skip) return rc;
        // After a decided replace, Retry runs the replacing rename again. Before that, Retry sets
        // EEXIST, so the next pass asks the overwrite question, also for mismatched kinds.
        if (decided) {
            rc = m_ctx.fs.Rename(src, dst, ReplaceTarget::Yes);
            if (rc == 0) {
                if (m_ctx.descriptions) m_ctx.descriptions->Move(src, dst);
                return kOpDone;
            }
        } else {
            rc = EEXIST;
        }
    }
}

// Each entry is moved with MoveFile into the existing directory. The source directory is removed
// only when no entry stayed behind.
int CCopyEngine::MergeDirectories(const std::string& src, const std::string& dst, unsigned flags) {
    std::vector<TDirEntry> names;
    for (;;) {
        const int rc = m_ctx.fs.ListDirectory(src, names);
        if (rc == 0) break;
        // Listing errors go to the user, and Retry lists again.
        const ErrorChoice choice = AskAboutError(m_ctx, rc, src);
        if (choice == ErrorChoice::Cancel) return kOpCancel;
        if (choice == ErrorChoice::Skip) return rc;
    }
    bool left = false;
    {
        // Entries are moved inside the nested depth, so MoveFile does not treat them as items the
        // user chose and does not clear m_created.
        CNesting nested(m_depth);
        for (const TDirEntry& entry : names) {
            const std::string& name = entry.name;
            // The description file is skipped here because Flush writes it for both directories
            // below.
            if (name == kDescriptionFile) continue;
            if (m_ctx.CancelPending()) return kOpCancel;
            const int rc = MoveFile(JoinPath(src, name), JoinPath(dst, name), 1, 1, flags);
            // A cancel stops the merge at once. A positive code means that entry stayed behind.
            if (rc < 0) return kOpCancel;
            if (rc > 0) left = true;
        }
    }
    if (m_ctx.descriptions) {
        (void)m_ctx.descriptions->Flush(src);
        (void)m_ctx.descriptions->Flush(dst);
    }
    // With entries left behind, the source directory stays and the move is reported incomplete.
    if (left) return kOpIncomplete;
    return RemoveMovedDirectory(src);
}

int CCopyEngine::RemoveMovedDirectory(const std::string& src) {
    for (;;) {
        int rc = m_ctx.fs.RemoveDirectory(src);
        // POSIX lets rmdir report a non-empty directory as either ENOTEMPTY or EEXIST.
        if ((rc == ENOTEMPTY || rc == EEXIST)) {
            // Only lines of entries that stayed keep a description file:
            // one left alone holds nothing that still belongs here.
            std::vector<TDirEntry> names;
            // The description file is deleted, and removal tried again, only when it is the
            // directory's last entry.
            if (m_ctx.fs.ListDirectory(src, names) == 0 && names.size() == 1 &&
                names[0].name == kDescriptionFile &&
                m_ctx.fs.Unlink(JoinPath(src, kDescriptionFile)) == 0)
                rc = m_ctx.fs.RemoveDirectory(src);
        }
        if (rc == 0) {
            // The removed directory's own descriptions are dropped, along with its line in the
            // parent's description file.
            if (m_ctx.descriptions) {
                m_ctx.descriptions->Discard(src);
                m_ctx.descriptions->Remove(DirOf(src), NameOf(src));
            }
            if (m_ctx.tree) m_ctx.tree->DirectoryRemoved(src);
            return kOpDone;
        }
        // Without permission to remove it, the directory stays and the move counts as incomplete,
        // with no question.
        if (rc == EACCES) return kOpIncomplete;
        const ErrorChoice choice = AskAboutError(m_ctx, rc, src);
        if (choice == ErrorChoice::Cancel) return kOpCancel;
        // A skip still reports incomplete because the contents were moved already.
        if (choice == ErrorChoice::Skip) return kOpIncomplete;
    }
}

// ---------------------------------------------------------------------------
// One item

int CCopyEngine::CopyItem(const std::string& src, const std::string& dst, bool overwrite,
                          Operation op, unsigned flags) {
    struct stat st;
    // With kCopyDereference a link is copied as what it points to; otherwise it is copied as a
    // link.
    const int rc = (flags & kCopyDereference) ? m_ctx.fs.Stat(src, st) : m_ctx.fs.Lstat(src, st);
    if (rc != 0) return rc;
    if (S_ISDIR(st.st_mode)) return CopyDirectory(src, st, dst, overwrite, op, flags);
    if (S_ISLNK(st.st_mode)) return CopyLink(src, dst, overwrite, op);
    if (S_ISREG(st.st_mode)) return CopyRegular(src, st, dst, overwrite, op, flags);
    // Anything that is not a directory, link or regular file, such as a device, FIFO or socket, is
    // made anew.
    return CopySpecial(src, st, dst, overwrite, op);
}

// Finish is called only after the destination is complete.
int CCopyEngine::Finish(const std::string& src, const std::string& dst, Operation op) {
    if (op == Operation::Copy) {
        if (m_ctx.descriptions) m_ctx.descriptions->Copy(src, dst);
        return kOpDone;
    }
    if (m_ctx.descriptions) m_ctx.descriptions->Move(src, dst);
    // DeleteFile returns 1 when the source is gone, 0 when it stayed, and a negative value on a
    // cancel.
    const int removed = m_deleter.DeleteFile(src, DeleteMode::Silent);
    if (removed < 0) return kOpCancel;
    return removed == 1 ? kOpDone : kOpIncomplete;
}

int CCopyEngine::CopyDirectory(const std::string& src, const struct stat& st,
                               const std::string& dst, bool overwrite, Operation op,
                               unsigned flags) {
    const TIdentity self = IdentityOf(st);
    // At the top level the check runs before anything is made. Deeper down it runs only on an
    // existing destination that this command did not make.
    if (m_depth == 0 && IntoItself(st, dst)) {
        m_ctx.Tell("Directory cannot be copied into itself", src);
        return kOpCancel;
    }
    // A directory this command made, met again as a source, or a directory
    // that contains itself through a mount: copying on would never end.
    if (Created(self) ||
        std::find(m_sourceDirs.begin(), m_sourceDirs.end(), self) != m_sourceDirs.end())
        return ELOOP;
    for (;;) {
        // 0700 lets the copy fill the directory even when the source is read-only. CopyEntries
        // sets the real mode after the entries are copied.
        int rc = m_ctx.fs.MakeDirectory(dst, 0700);
        if (rc == 0) {
            struct stat made;
            // The new directory's identity is recorded so that, if it is later met as a source,
            // the copy stops with ELOOP, and merging into it needs no question.
            if (m_ctx.fs.Lstat(dst, made) == 0) m_created.push_back(IdentityOf(made));
            if (m_ctx.descriptions) m_ctx.descriptions->Copy(src, dst);
            break;
        }
        if (rc != EEXIST) return rc;
        struct stat existing;
        rc = m_ctx.fs.Lstat(dst, existing);
        // If the directory vanished since MakeDirectory, EAGAIN goes to the error question, whose
        // Retry runs the item again.
        if (rc != 0) return rc == ENOENT ? EAGAIN : rc;
        // A non-directory in the way is deleted, and MakeDirectory retried, only when overwriting
        // was approved. A file the deleter kept gives EEXIST.
        if (!S_ISDIR(existing.st_mode)) {
            if (!overwrite) return EEXIST;
            // The user chose to put the directory where this file is.
            const int removed = m_deleter.DeleteFile(dst, DeleteMode::Silent);
            if (removed < 0) return kOpCancel;
            if (removed == 0) return EEXIST;
            continue;
        }
        if (m_depth > 0 && !Created(IdentityOf(existing)) && IntoItself(st, dst)) {
            m_ctx.Tell("Directory cannot be copied into itself", src);
            return kOpCancel;
        }
        // No merge question is asked under a stored "merge all", below the top level, or for a
        // directory this command made.
        if (m_ctx.state.mergeAll || m_depth > 0 || Created(IdentityOf(existing))) break;
        const int answer =
            m_ctx.Ask("Directory already exists, merge with source?", dst, kMbOkCancelSkipAllNone);
        if (answer == 'a') m_ctx.state.mergeAll = true;
        if (answer == 'y' || answer == 'a') break;
        if (answer == 27) return kOpCancel;
        if (answer == 'e') return 'e';
        // Any other answer declines the merge, which CopyLoop returns as a final result.
        return kOpDeclinedMerge;
    }
    return CopyEntries(src, st, dst, op, flags);
}

std::string CCopyEngine::DestinationName(const std::string& dir, const std::string& name,
                                         const std::string& srcEntry) {
    // With caseFilter, non-directory names are lowercased. Directories, entries that cannot be
    // stat'ed and names that are not valid UTF-8 keep their names. Example: "README.TXT" becomes
    // "readme.txt", while a directory "Docs" stays "Docs".
    if (!m_ctx.settings.caseFilter) return JoinPath(dir, name);
    struct stat st;
    if (m_ctx.fs.Lstat(srcEntry, st) != 0 || S_ISDIR(st.st_mode)) return JoinPath(dir, name);
    Westring wide;
    if (!wide.FromUtf8(name.c_str(), static_cast<int>(name.size()))) return JoinPath(dir, name);
    const Estring lower = wide.Lower().ToUtf8();
    return JoinPath(dir, std::string(lower.Text(), static_cast<size_t>(lower.Length())));
}

int CCopyEngine::CopyEntries(const std::string& src, const struct stat& st, const std::string& dst,
                             Operation op, unsigned flags) {
    std::vector<TDirEntry> names;
    int rc = m_ctx.fs.ListDirectory(src, names);
    // A listing error is returned without a question, and CopyLoop asks.
    if (rc != 0) return rc;
    bool left = false;
    bool cancelled = false;
    {
        CNesting nested(m_depth);
        // This directory is pushed onto m_sourceDirs for the length of its listing, so
        // CopyDirectory can spot it if it turns up again below itself.
        m_sourceDirs.push_back(IdentityOf(st));
        for (const TDirEntry& entry : names) {
            const std::string& name = entry.name;
            if (name == kDescriptionFile) continue;
            if (m_ctx.CancelPending()) {
                cancelled = true;
                break;
            }
            const std::string from = JoinPath(src, name);
            const std::string to = DestinationName(dst, name, from);
            rc = op == Operation::Move ? MoveFile(from, to, 1, 1, flags)
                                       : CopyFile(from, to, 1, 1, flags);
            if (rc < 0) {
                cancelled = true;
                break;
            }
            if (rc > 0) left = true;
        }
        // The pop also runs after a cancel, because break only leaves the loop.
        m_sourceDirs.pop_back();
    }
    if (m_ctx.descriptions) {
        (void)m_ctx.descriptions->Flush(dst);
        if (op == Operation::Move) (void)m_ctx.descriptions->Flush(src);
    }
    if (cancelled) return kOpCancel;
    (void)m_ctx.fs.SetPathMode(dst, PermissionsFor(st));
    if (left) return kOpIncomplete;
    // A move removes the source directory only once it has been emptied.
    if (op == Operation::Move) return RemoveMovedDirectory(src);
    return kOpDone;
}

int CCopyEngine::CopyLink(const std::string& src, const std::string& dst, bool overwrite,
                          Operation op) {
    std::string target;
    // The link's text is copied unresolved.
    int rc = m_ctx.fs.ReadLink(src, target);
    if (rc != 0) return rc;
    if (!overwrite) {
        rc = m_ctx.fs.Symlink(target, dst);
    } else {
        std::string temp;
        // To overwrite, the new link is made at a temporary name and renamed over the destination,
        // so the old destination stays until its replacement is in place. If the rename fails, the
        // temporary link is removed.
        rc = MakeAtTempName(dst, temp,
                            [&](const std::string& t) { return m_ctx.fs.Symlink(target, t); });
        if (rc == 0) {
            rc = m_ctx.fs.Rename(temp, dst, ReplaceTarget::Yes);
            if (rc != 0) (void)m_ctx.fs.Unlink(temp);
        }
    }
    if (rc != 0) return rc;
    return Finish(src, dst, op);
}

int CCopyEngine::CopySpecial(const std::string& src, const struct stat& st, const std::string& dst,
                             bool overwrite, Operation op) {
    // Made anew, as the standard tools do: reading a FIFO could wait for a
    // writer forever and reading a device could never end.
    const mode_t mode = (st.st_mode & S_IFMT) | PermissionsFor(st);
    // A device number is meaningful only for character and block devices, and other kinds pass 0.
    const dev_t device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? st.st_rdev : 0;
    int rc;
    std::string made = dst;
    if (!overwrite) {
        rc = m_ctx.fs.MakeNode(dst, mode, device);
    } else {
        rc = MakeAtTempName(
            dst, made, [&](const std::string& t) { return m_ctx.fs.MakeNode(t, mode, device); });
    }
    if (rc != 0) return rc;
    // Times are set on the node itself, not on what it names. The mode is set again after
    // creation, so the result does not depend on how creation masked it.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    (void)m_ctx.fs.SetPathTimes(made, times, FollowLinks::No);
    (void)m_ctx.fs.SetPathMode(made, PermissionsFor(st));
    // Only an overwrite made a temporary name, which now replaces the destination.
    if (made != dst) {
        rc = m_ctx.fs.Rename(made, dst, ReplaceTarget::Yes);
        if (rc != 0) {
            (void)m_ctx.fs.Unlink(made);
            return rc;
        }
    }
    return Finish(src, dst, op);
}

int CCopyEngine::CopyRegular(const std::string& src, const struct stat& st, const std::string& dst,
                             bool overwrite, Operation op, unsigned flags) {
    int in = -1;
    // The source is followed only when links are dereferenced.
    int rc =
        m_ctx.fs.OpenRead(src, (flags & kCopyDereference) ? FollowLinks::Yes : FollowLinks::No, in);
    if (rc != 0) return rc;
    struct stat opened;
    rc = m_ctx.fs.Fstat(in, opened);
    // The opened file is checked against CopyItem's earlier stat. A different identity means the
    // path was replaced in between, and EAGAIN sends it to the error question, whose Retry looks
    // again.
    if (rc == 0 && (!S_ISREG(opened.st_mode) || IdentityOf(opened) != IdentityOf(st)))
        rc = EAGAIN; // replaced between the look and the open: look again
    // O_NONBLOCK means nothing to a regular file: no need to clear it.
    if (rc == 0 && !(flags & kCopyIgnoreWriters) && m_ctx.fs.LockShared(in) == EWOULDBLOCK)
        rc = kOpOpenForWriting;
    if (rc != 0) {
        (void)m_ctx.fs.Close(in);
        return rc;
    }

    // A new name is created exclusively; only when something is there do we
    // look at what: a device or FIFO is written into, a file is replaced
    // through a temporary name (when allowed), anything else is refused.
    int out = -1;
    std::string temp;
    bool special = false;
    rc = m_ctx.fs.CreateNew(dst, 0600, out);
    // created records whether the destination is this copy's own to delete on failure.
    const bool created = rc == 0;
    if (rc == EEXIST) {
        struct stat dstSt;
        rc = m_ctx.fs.Lstat(dst, dstSt);
        // If the destination vanished, EAGAIN is returned. A device or FIFO is opened and written
        // into. A directory, or a file that is not approved for replacing, gives EEXIST back to
        // CopyLoop's question. Otherwise a temporary file is made.
        special = rc == 0 && IsSpecial(dstSt.st_mode);
        if (rc != 0)
            rc = rc == ENOENT ? EAGAIN : rc;
        else if (special)
            rc = m_ctx.fs.OpenSpecialWrite(dst, out);
        else if (!overwrite || S_ISDIR(dstSt.st_mode))
            rc = EEXIST;
        else
            rc = MakeAtTempName(
                dst, temp, [&](const std::string& t) { return m_ctx.fs.CreateNew(t, 0600, out); });
    }
    if (rc != 0) {
        (void)m_ctx.fs.Close(in);
        return rc;
    }

    rc = CopyData(in, out, src, special, opened);
    (void)m_ctx.fs.Close(in);
    // Times and mode are set only on a file this copy made; a device or FIFO written into keeps
    // its own. Times are set only after a full copy.
    if (!special) {
        if (rc == 0) {
            const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
            (void)m_ctx.fs.SetFileTimes(out, times);
        }
        (void)m_ctx.fs.SetFileMode(out, PermissionsFor(opened));
    }
    const int closed = m_ctx.fs.Close(out);
    // A close error counts as a failed copy.
    if (rc == 0) rc = closed;
    // The temporary file replaces the destination only after the data was written and closed
    // without error.
    if (rc == 0 && !temp.empty()) rc = m_ctx.fs.Rename(temp, dst, ReplaceTarget::Yes);
    if (rc != 0) {
        // Only what this copy made goes; an old destination stays as it was.
        if (!temp.empty())
            (void)m_ctx.fs.Unlink(temp);
        else if (created)
            (void)m_ctx.fs.Unlink(dst);
        return rc;
    }
    return Finish(src, dst, op);
}

// ---------------------------------------------------------------------------
// The bytes

int CCopyEngine::WriteAll(int out, const char* data, size_t size, bool special) {
    // Partial writes advance the data and loop until every byte is written.
    while (size > 0) {
        size_t wrote = 0;
        const int rc = m_ctx.fs.Write(out, data, size, wrote);
        // For a device or FIFO, EAGAIN means it is full at the moment, so the code waits and
        // writes again.
        if (rc == EAGAIN && special) {
            // A FIFO nobody empties: wait in short steps so Esc still works.
            if (m_ctx.CancelPending()) return kOpCancel;
            const int waited = m_ctx.fs.WaitWritable(out, 100);
            if (waited != 0) return waited;
            continue;
        }
        if (rc != 0) return rc;
        // A write that reports success but moves no bytes is returned as ENOSPC, so the loop
        // cannot spin forever.
        if (wrote == 0) return ENOSPC;
        data += wrote;
        size -= wrote;
    }
    return 0;
}

int CCopyEngine::CopyData(int in, int out, const std::string& src, bool special,
                          const struct stat& st) {
    m_ioErrors = 0;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // Fewer allocated bytes (512 per block) than the file's length means holes. Example: a 1 MiB
    // file with 8 blocks has 4096 bytes allocated, so it counts as sparse.
    const bool sparse = !special && size > 0 && static_cast<uint64_t>(st.st_blocks) * 512 < size;
    // Otherwise the copy reads to the end of the source, whatever length stat reported.
    if (!sparse) return CopySpan(in, out, src, 0, UINT64_MAX, special);
    // Holes stay holes, as the standard tools keep them: only the data is
    // copied, each piece at its own offset, and the length set at the end.
    uint64_t pos = 0;
    while (pos < size) {
        uint64_t data = 0, hole = 0;
        int rc = m_ctx.fs.SeekData(in, pos, data);
        // ENXIO means no data follows pos, so the rest is a hole that the truncate at the end
        // covers.
        if (rc == ENXIO) break;
        if (rc == 0) rc = m_ctx.fs.SeekHole(in, data, hole);
        if (rc != 0) {
            // Holes cannot be found here: the rest is copied byte by byte.
            data = pos;
            hole = UINT64_MAX;
        }
        // Skipped hole bytes count as done in the progress.
        if (m_ctx.progress) m_ctx.progress->AddDone(data - pos);
        // Setting the output position leaves the skipped range unwritten, so it stays a hole.
        rc = m_ctx.fs.SetPosition(out, data);
        if (rc == 0) rc = CopySpan(in, out, src, data, hole, false);
        if (rc != 0) return rc;
        // The fallback copied everything to the end, so there is nothing left to do.
        if (hole == UINT64_MAX) return 0;
        pos = hole;
    }
    if (m_ctx.progress && pos < size) m_ctx.progress->AddDone(size - pos);
    // Truncating to the source size adds any trailing hole. Example: a 10 MiB file with data only
    // in its first 1 MiB copies that piece, gets ENXIO at 1 MiB, adds 9 MiB to the progress and
    // truncates the copy to 10 MiB.
    return m_ctx.fs.Truncate(out, size);
}

int CCopyEngine::CopySpan(int in, int out, const std::string& src, uint64_t from, uint64_t to,
                          bool special) {
    uint64_t offset = from;
    // The kernel copy is tried first, except for devices and FIFOs, and is turned off for the rest
    // of the span at its first refusal.
    bool kernel = !special;
    while (offset < to) {
        if (m_ctx.CancelPending()) return kOpCancel;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(to - offset, m_kernelChunk));
        size_t n = 0;
        if (kernel) {
            const int rc = m_ctx.fs.CopyRange(in, offset, out, want, n);
            if (rc == 0 && n > 0) {
                offset += n;
                if (m_ctx.progress) m_ctx.progress->AddDone(n);
                continue;
            }
            // The end after some bytes: done, as the standard tools see it.
            // Nothing copied (files whose size the system does not know, such
            // as those of /proc, report an end at once), or the kernel cannot,
            // or it reports an I/O error, which reads tell apart from a write
            // error: go on by reading.
            if (rc == 0 && offset > from) return 0;
            // These codes switch to reading at the same offset, so no byte is lost or copied
            // twice.
            if (rc == 0 || rc == EXDEV || rc == EINVAL || rc == ENOSYS || rc == EOPNOTSUPP ||
                rc == EIO || rc == EBADF) {
                kernel = false;
                continue;
            }
            return rc;
        }
        // The buffer is at least 4096 bytes and is reallocated only when the setting changes.
        const size_t wanted = std::max(4096u, m_ctx.settings.bufferSize);
        if (m_buffer.size() != wanted) m_buffer.assign(wanted, 0);
        const size_t ask = static_cast<size_t>(std::min<uint64_t>(to - offset, m_buffer.size()));
        // Positional reads take the offset explicitly, so the input's file position is not used.
        const int rc = m_ctx.fs.ReadAt(in, m_buffer.data(), ask, offset, n);
        if (rc == EIO) {
            // Retried silently; every third failure in a row asks the user.
            if (++m_ioErrors % 3 != 0) continue;
            const ErrorChoice choice = AskAboutError(m_ctx, EIO, src);
            if (choice == ErrorChoice::Cancel) return kOpCancel;
            if (choice == ErrorChoice::Skip) {
                m_readErrorReported = true;
                return EIO;
            }
            continue;
        }
        if (rc != 0) return rc;
        // A successful read ends the run of failures.
        m_ioErrors = 0;
        // The source ended before to, for example when it shrank or its length is unknown. What
        // was read so far is the copy.
        if (n == 0) return 0;
        const int wrote = WriteAll(out, m_buffer.data(), n, special);
        if (wrote != 0) return wrote;
        offset += n;
        if (m_ctx.progress) m_ctx.progress->AddDone(n);
    }
    return 0;
}
