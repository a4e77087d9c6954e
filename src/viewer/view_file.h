// The file a viewer shows, read by positions. Regular files and block
// devices are read with positioned reads and never held whole; their size is
// taken when opened and again on Refresh, and a read that finds the file
// shorter than that size (truncated while shown, a pseudo file that reports
// a size it has not) lowers it. A regular file that reports size 0 but has
// contents (files in /proc) is read into memory up to kMaxHeldBytes, and
// what a FIFO, socket or character device has sent up to kMaxStreamBytes:
// those are opened
// without blocking and read only as far as data is there, so nothing ever
// waits for a writer.
#pragma once

#include "foundation/westring.h"
#include "viewer/byte_source.h"

#include <string>
#include <sys/types.h>

enum class ViewFileKind { Regular, Held, Stream };

class CViewFile : public IByteSource {
public:
    static constexpr size_t kMaxHeldBytes = 64u << 20;
    // What a stream may send is held up to this much.
    static constexpr size_t kMaxStreamBytes = 16u << 20;

    CViewFile() = default;
    ~CViewFile() override;
    CViewFile(const CViewFile&) = delete;
    CViewFile& operator=(const CViewFile&) = delete;

    // 0, or the errno value of the failure (EISDIR for a directory).
    [[nodiscard]] int Open(const Westring& path);
    // The same for a path given as its bytes on disk (a name that is no
    // UTF-8 is opened as it is).
    [[nodiscard]] int OpenBytes(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const Westring& Path() const { return m_path; }
    ViewFileKind Kind() const { return m_kind; }

    int64_t Size() const override { return m_size; }
    size_t ReadAt(int64_t pos, void* buffer, size_t n) override;
    // Errno value of the last failed read, 0 when none.
    int ReadError() const { return m_readError; }

    // Takes the size again, reads what a stream has sent since, reads a
    // held file anew. True when the size or contents may have changed.
    bool Refresh();
    // Whether the name now leads to another file (a log rotated away) or to
    // none.
    bool Replaced() const;

private:
    void ReadHeld();
    void ReadStream();

    int m_fd = -1;
    Westring m_path;
    std::string m_diskPath; // the bytes it was opened by
    ViewFileKind m_kind = ViewFileKind::Regular;
    int64_t m_size = 0;
    int m_readError = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::string m_held; // Held and Stream contents
};
