// StdFile: the program's buffered file. One 4096-byte buffer serves reading
// and writing; positions are 64-bit.
// Invariants: while reading, the buffer holds bytes [file position - fill,
// file position) of the file and the logical position is file position -
// fill + buffer position; while writing (m_writing), fill is 0, the buffer
// holds buffer position unwritten bytes that belong at file position, and the
// descriptor stands at file position. Seeking inside the buffered bytes makes
// no system call. Every operation returns the stored error: 0, an errno value,
// or -1 for end of file; reads and writes do nothing while an error is
// stored, until a successful seek clears it.
#pragma once

#include "foundation/time_stamp.h"
#include "foundation/westring.h"

#include <cstddef>
#include <cstdint>

class StdFile {
public:
    // Bits of the open flags.
    static constexpr int kReadWrite = 1;   // with kWrite: read and write
    static constexpr int kWrite = 2;       // alone: write only, truncating
    static constexpr int kCreate = 4;      // create when missing
    static constexpr int kAppend = 8;      // keep the content, start at the end
    static constexpr int kInherit = 16;    // children inherit the descriptor
    static constexpr int kText = 32;       // write LF as CR LF
    static constexpr int kExecutable = 64; // new files get 0775 instead of 0664
    // Sharing: an advisory lock taken at open, refused at once when another
    // open file holds a conflicting one.
    static constexpr int kShareNone = 0;
    static constexpr int kShareExclusive = 1;
    static constexpr int kShareRead = 2;
    static constexpr int kShareExclusiveToo = 3;
    static constexpr int kEndOfFile = -1;
    static constexpr int kBufferSize = 4096;

    StdFile();
    StdFile(const Westring& path, int flags, int sharing);
    ~StdFile();
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;

    // Closes a file that is open first; 0 on success, else errno.
    [[nodiscard]] int Open(const Westring& path, int flags, int sharing);
    bool IsOpen() const noexcept { return m_fd >= 0; }
    int Error() const noexcept { return m_error; }
    const Westring& Path() const noexcept { return m_path; }
    int Descriptor() const noexcept { return m_fd; }

    // Up to count bytes; got says how many came. -1 when none could be had.
    [[nodiscard]] int Read(void* buffer, size_t count, size_t& got);
    // One line without its LF and trailing CRs, NUL-terminated, at most
    // size - 1 bytes; a last line without LF is no error. -1 at end of file.
    [[nodiscard]] int ReadLine(char* buffer, int size);
    [[nodiscard]] int Write(const void* bytes, size_t count);
    // In text mode each LF goes out as CR LF.
    [[nodiscard]] int WriteText(const char* text);
    // The text and a line end.
    [[nodiscard]] int WriteLine(const char* text);
    [[nodiscard]] int Flush();

    // Logical positions; a successful seek clears the stored error.
    int Seek(uint64_t offset);
    int SeekRelative(int64_t delta);
    int Rewind() { return Seek(0); }
    uint64_t Tell() const noexcept;
    [[nodiscard]] int Truncate(uint64_t length);
    // Includes bytes still waiting in the buffer (they are written first).
    [[nodiscard]] int Size(uint64_t& size);

    [[nodiscard]] int GetTime(TTimeStamp& stamp);
    [[nodiscard]] int GetTime(TPackedTime& packed);
    // Access time becomes now. Buffered bytes are written first so that a
    // later flush cannot overwrite the time just set.
    [[nodiscard]] int SetTime(const TTimeStamp& stamp);
    [[nodiscard]] int SetTime(TPackedTime packed);

    int Close();

private:
    int Fail(int error) noexcept { return m_error = error; }
    int StartWriting();
    int PutBytes(const char* bytes, size_t count);
    // Refill the read buffer; false at end of file or on error.
    bool Refill();

    int m_fd = -1; // -1 when closed: 0 is a valid descriptor
    int m_error = 0;
    char* m_buffer;
    int m_bufferPos = 0;
    int m_bufferFill = 0;
    bool m_writing = false;
    uint64_t m_filePos = 0;
    Westring m_path;
    bool m_textMode = false;
};
