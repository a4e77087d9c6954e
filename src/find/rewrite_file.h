// Writing a new version of a file without ever leaving a damaged one: the
// new bytes go to a temporary file created exclusively beside the original
// (never truncating or following an existing file or link of that name),
// which is flushed to the disk and then renamed over the original in one
// step. The new file keeps the original's permission bits (and its owner
// and group where the process may set them); for a symbolic link the
// target is rewritten and the link stays. Any failure removes the
// temporary file and leaves the original as it was.
// The system calls go through IRewriteCalls so tests can make them fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

class IRewriteCalls {
public:
    virtual ~IRewriteCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t count);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
};
IRewriteCalls& SystemRewriteCalls();

class CRewriteFile {
public:
    CRewriteFile() = default;
    ~CRewriteFile(); // discards what was not committed
    CRewriteFile(const CRewriteFile&) = delete;
    CRewriteFile& operator=(const CRewriteFile&) = delete;

    // Creates the temporary file for the existing file `path`: named
    // `tempName` beside it when that name is free, else a fresh unique
    // name. 0 or an errno value.
    [[nodiscard]] int Open(const std::string& path, const std::string& tempSuffix,
                           IRewriteCalls* calls = nullptr);
    // Buffered; the first error is kept and returned by every later call.
    [[nodiscard]] int Write(const void* data, size_t count);
    [[nodiscard]] int Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Flush, fsync, close, rename over the original; 0 or errno. On failure
    // the temporary file is gone and the original untouched.
    [[nodiscard]] int Commit();
    void Discard();

    const std::string& TargetPath() const { return m_target; }
    const std::string& TempPath() const { return m_temp; }

private:
    int Flush();
    int Fail(int error);

    IRewriteCalls* m_calls = nullptr;
    int m_fd = -1;
    int m_error = 0;
    std::string m_target;
    std::string m_temp;
    std::string m_buffer;
};
