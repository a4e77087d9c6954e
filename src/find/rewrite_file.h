// Writing a new version of a file found by find without ever leaving a
// damaged one. Two ways, chosen by what the file is:
// - a file with one name that the process owns (or root): the program's
//   one rewrite (foundation/replace_file.h) — an exclusive temporary file
//   beside it, flushed and renamed over the original in one step, keeping
//   mode, owner and group;
// - a file with further hard links, owned by someone else (whose ownership
//   a new file could not keep), or in a directory the process may not
//   write (but the file it may): the new version and a copy of the
//   original go to anonymous temporary files first, then the new bytes are
//   written over the original in place (space reserved first); when that
//   fails the copy is written back, and should even that fail the copy is
//   kept under a name beside the file, which the error names.
// In both ways the original must not have changed (or vanished) since it was
// opened: then nothing is written and kFileChangedMeanwhile is returned.
// A symbolic link stays a link and its target is rewritten.
// System calls that write go through IFileCalls so tests can make them fail.
#pragma once

#include "foundation/replace_file.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

// An error code beside the errno values: the file changed or vanished while
// its new version was written; nothing was replaced.
inline constexpr int kFileChangedMeanwhile = -1000;
// The text the user sees for one of the codes above or an errno value.
std::string RewriteErrorText(int error);

class CRewriteFile {
public:
    CRewriteFile();
    ~CRewriteFile(); // discards what was not committed
    CRewriteFile(const CRewriteFile&) = delete;
    CRewriteFile& operator=(const CRewriteFile&) = delete;

    // Starts the new version of the existing regular file `path`
    // (calls null: the real system calls). 0 or an errno value.
    [[nodiscard]] int Open(const std::string& path, IFileCalls* calls = nullptr);
    // Buffered; the first error is kept and returned by every later call.
    [[nodiscard]] int Write(const void* data, size_t count);
    [[nodiscard]] int Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Puts the new version in place; 0, an errno value or
    // kFileChangedMeanwhile. On failure the original is as it was.
    [[nodiscard]] int Commit();
    void Discard();

    // Whether the new version is written over the original in place.
    bool InPlace() const { return m_inPlace; }
    // Where the original's copy was kept when it could not be written back.
    const std::string& KeptCopy() const { return m_keptCopy; }

private:
    bool Unchanged() const;
    int CommitInPlace();

    IFileCalls* m_calls = nullptr;
    std::string m_target;
    struct stat m_before {};
    bool m_inPlace = false;
    std::unique_ptr<CReplaceFile> m_replace; // the renaming way
    int m_newFd = -1;                        // the in-place way: the new version
    int m_error = 0;
    std::string m_buffer;
    std::string m_keptCopy;
};
