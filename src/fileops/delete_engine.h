// Deleting files, directories and whole trees, with the read-only
// questions, the non-empty directory question and the "Deleting the file"
// window (through the context's user interface). The copy engine uses the
// silent forms to replace destinations, drop partial copies and remove the
// sources of a move.
// Results: 1 deleted, 0 skipped (left in place), negative to cancel the
// command.
#pragma once

#include "fileops/file_op_context.h"

#include <functional>
#include <string>
#include <sys/stat.h>

enum class DeleteMode {
    Single = 0,       // one file, with the window
    OneOfMany = 1,    // one of several, with the window
    CloseWindow = 2,  // close the window; the name is ignored
    Silent = 3,       // no window; the read-only question as the command has it
    SilentForced = 4, // no window; read-only files go without a question
};

// Which entries a tree delete removes (every entry when empty): directory
// of the entry, its name, its lstat.
using TDeleteFilter =
    std::function<bool(const std::string& dir, const std::string& name, const struct stat& st)>;

class CDeleteEngine {
public:
    // The effective user is asked once here, not for every file.
    explicit CDeleteEngine(TFileOpContext& ctx) : m_ctx(ctx), m_user(ctx.fs.EffectiveUser()) {}

    int DeleteFile(const std::string& path, DeleteMode mode);
    // An empty directory goes at once; a non-empty one after the tree
    // question (at the outer level, unless switched off or answered All).
    int DeleteDirectory(const std::string& path, const TDeleteFilter& filter = {});
    // Everything below path, then path itself. 1 when all of it went, 0 when
    // something stayed (skipped, filtered out), negative when cancelled.
    int DeleteTree(const std::string& path, const TDeleteFilter& filter = {});
    // The read-only question for a file about to be replaced or removed:
    // 1 go ahead, 0 skip, negative cancel. Files that are writable (or whose
    // directory is not) need no question and give 1.
    int ConfirmReadOnlyFile(const std::string& path);

private:
    int ReadOnlyAnswer(const char* question, const std::string& path);
    int ReadOnlyFileAnswer(const std::string& path);
    int ReadOnlyDirectoryAnswer(const std::string& path);
    // The question for a read-only directory and, on yes, making it
    // writable: 1 done, 0 skipped (or it could not be cleared), negative
    // cancel, 2 when the directory is not read-only.
    int ClearReadOnlyDirectory(const std::string& path);
    // A file by its path (dirFd negative) or by name in the directory open
    // as dirFd; path names it in questions either way.
    int RemoveFile(const std::string& path, int dirFd, const std::string& name, DeleteMode mode);
    int DeleteTreeBody(const std::string& path, dev_t device, const TDeleteFilter& filter);
    int RemoveEmptyDirectory(const std::string& path);
    bool OnlyDescriptionFile(const std::string& path);
    void Forget(const std::string& path, bool directory);

    TFileOpContext& m_ctx;
    uid_t m_user;
};
