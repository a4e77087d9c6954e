// Rewriting a file so that nothing is ever half-written: the new content goes
// to a temporary file created exclusively (O_CREAT|O_EXCL) in the same
// directory, is flushed to the disk (fsync) and then renamed over the
// original in one step. The new file keeps the original's permissions (and
// its owner and group where the process may set them); a symbolic link stays
// a link and its target is rewritten. Any failure removes the temporary file
// and leaves the original as it was. Every file the program rewrites
// (configuration, histories, tree data, screen dump, edited files, replace
// results, archives) goes through here.
//
// Two ways to use it:
//   CReplaceFile out;                       // a stream that commits on success
//   if (int e = out.Open(path)) return e;
//   (void)out.Write(...); ...               // errors are kept, later writes do nothing
//   return out.Commit();                    // 0 or errno; not committed = discarded
// or, with a writer callback:
//   return ReplaceFile(path, [&](CReplaceFile& out) { return out.Write(text); });
#pragma once

#include "foundation/estring.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The system calls the rewrite makes; tests put failing ones in their place
// to see what is left on disk after "no space", an I/O error and the like.
class IFileCalls {
public:
    virtual ~IFileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t count);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
};
IFileCalls& SystemFileCalls();

struct TReplaceOptions {
    // Permissions of a file that did not exist before (the umask is not applied).
    mode_t newFileMode = 0600;
    // A fixed name for the temporary file in the same directory (a leftover
    // of that name is removed first); empty: a fresh unique name.
    Estring tempName;
    // Null: the real system calls.
    IFileCalls* calls = nullptr;
};

class CReplaceFile {
public:
    CReplaceFile() = default;
    ~CReplaceFile(); // discards what was not committed
    CReplaceFile(const CReplaceFile&) = delete;
    CReplaceFile& operator=(const CReplaceFile&) = delete;

    // Creates the temporary file for `path`; 0 or errno.
    [[nodiscard]] int Open(const Estring& path, const TReplaceOptions& options = {});
    // Buffered; the first error is kept and returned by every later call.
    [[nodiscard]] int Write(const void* data, size_t count);
    [[nodiscard]] int Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Flush, fsync, close and rename over the original; 0 or errno. On
    // failure the temporary file is gone and the original untouched.
    [[nodiscard]] int Commit();
    // Drops the temporary file; the original stays as it was.
    void Discard();

    bool IsOpen() const { return m_fd >= 0; }
    int Error() const { return m_error; }
    // The file that Commit replaces (a link's target) and the temporary one.
    const Estring& TargetPath() const { return m_target; }
    const Estring& TempPath() const { return m_temp; }

private:
    int Flush();
    int Fail(int error);

    IFileCalls* m_calls = nullptr;
    int m_fd = -1;
    int m_error = 0;
    Estring m_target;
    Estring m_temp;
    std::string m_buffer;
};

// Opens, lets `write` fill the file (it returns 0 or an errno value), commits
// on 0 and discards otherwise. Returns 0 or the first errno value.
using TReplaceWriter = std::function<int(CReplaceFile& out)>;
[[nodiscard]] int ReplaceFile(const Estring& path, const TReplaceWriter& write,
                              const TReplaceOptions& options = {});
// The whole new content at once.
[[nodiscard]] int ReplaceFileContents(const Estring& path, std::string_view data,
                                      const TReplaceOptions& options = {});
