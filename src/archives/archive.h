// CArchive: an archive file seen as a directory tree. OpenArchive reads the
// file once: the readers are tried in a fixed order, each from offset 0,
// and the first that accepts decides the type; then the entries are sorted
// and indexed by directory, and the file is closed. Moving between
// directories afterwards only looks at the index. A failure leaves no
// entries and says why (a reader's message, the file's error, or the cancel
// request); a file no reader accepts is simply no archive.
#pragma once

#include "archives/archive_directory.h"
#include "archives/archive_store.h"
#include "archives/archive_types.h"
#include "foundation/estring.h"
#include "foundation/westring.h"

#include <functional>
#include <span>
#include <vector>

class CArchive {
public:
    CArchive();

    // The cancel request polled while reading; by default the console's
    // break request (Esc or Break while a long operation runs).
    void SetCancelCheck(std::function<bool()> cancel) { m_cancel = std::move(cancel); }

    // The type code, or kArchiveNone (-1). On -1 ErrorMessage() is empty
    // when the file is simply no archive.
    int OpenArchive(const Westring& path);
    // True when some reader accepts the file.
    static bool IsArchive(const Westring& path);
    void Close();

    bool IsOpen() const noexcept { return m_type != kArchiveNone; }
    int Type() const noexcept { return m_type; }
    const Westring& Path() const noexcept { return m_path; }
    uint64_t FileSize() const noexcept { return m_fileSize; }

    // The entries whose path equals dir ("" is the top), the directory's
    // own entry first when the archive stores it.
    std::span<const TArchiveEntry* const> EntriesIn(const Westring& dir) const;
    // What a panel shows in dir: subdirectories (implied ones included)
    // and members; false when the archive holds no such directory.
    bool List(const Westring& dir, std::vector<const TArchiveEntry*>& out) const;
    bool HasDirectory(const Westring& dir) const;
    const ArchiveEntryStore& Entries() const noexcept { return m_store; }

    // The directory inside the archive a panel stands in ("" at the top).
    const Westring& CurrentDirectory() const noexcept { return m_current; }
    void SetCurrentDirectory(const Westring& dir) { m_current = dir; }

    // Why the last OpenArchive failed: a reader's text ("Error in RAR
    // header", the ZIP messages) or the system's error text; shown with the
    // archive's name. ErrorCode is the errno of an unreadable file.
    const Estring& ErrorMessage() const noexcept { return m_message; }
    int ErrorCode() const noexcept { return m_errorCode; }
    bool WasCancelled() const noexcept { return m_cancelled; }

private:
    std::function<bool()> m_cancel;
    Westring m_path;
    uint64_t m_fileSize = 0;
    int m_type = kArchiveNone;
    ArchiveEntryStore m_store;
    CArchiveDirectoryIndex m_index;
    Westring m_current;
    Estring m_message;
    int m_errorCode = 0;
    bool m_cancelled = false;
};
