/*
 * Wraps a POSIX descriptor with one buffer that switches between reading and writing. Reads go
 * through Refill; writes go through StartWriting, PutBytes and Flush, and every switch back to
 * reading first flushes and empties the buffer. Tell derives the logical position from m_filePos
 * and the buffer fields, and Seek, Truncate and StartWriting use it to put the descriptor where
 * the caller expects. Errors are kept in m_error through Fail, and each call returns that stored
 * value.
 */
#include "foundation/std_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

StdFile::StdFile() : m_buffer(new char[kBufferSize]) {}

StdFile::StdFile(const Westring& path, int flags, int sharing) : StdFile() {
    (void)Open(path, flags, sharing); // the error stays in Error()
}

StdFile::~StdFile() {
    Close();
    delete[] m_buffer;
}

int StdFile::Open(const Westring& path, int flags, int sharing) {
    if (IsOpen()) Close();
    m_path = path;
    m_error = 0;
    m_bufferPos = m_bufferFill = 0;
    m_writing = false;
    m_filePos = 0;
    // Text mode affects only WriteText.
    m_textMode = (flags & kText) != 0;

    const bool write = (flags & kWrite) != 0;
    // kReadWrite counts only together with kWrite; without kWrite the file opens read-only.
    int oflags = write ? ((flags & kReadWrite) ? O_RDWR : O_WRONLY) : O_RDONLY;
    if (flags & kCreate) oflags |= O_CREAT;
    // Unless kInherit is set, O_CLOEXEC closes the descriptor in programs started through exec.
    if (!(flags & kInherit)) oflags |= O_CLOEXEC;
    // The mode applies only when O_CREAT creates the file, and the process umask still narrows it.
    const mode_t mode = (flags & kExecutable) ? 0775 : 0664;
    const Estring utf8 = path.ToUtf8();
    // Truncation waits until the lock is ours: O_TRUNC would empty a file
    // that another program still holds locked.
    const int fd = open(utf8.Text(), oflags, mode);
    if (fd < 0) return Fail(errno);
    if (sharing != kShareNone) {
        // kShareRead takes a shared lock and both exclusive values take an exclusive one; LOCK_NB
        // makes a conflict fail at once instead of waiting.
        const int how = sharing == kShareRead ? LOCK_SH : LOCK_EX;
        if (flock(fd, how | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            return Fail(error);
        }
    }
    // Every write open without kAppend empties the file here, read-write opens included.
    if (write && !(flags & kAppend) && ftruncate(fd, 0) != 0) {
        const int error = errno;
        close(fd);
        return Fail(error);
    }
    if (flags & kAppend) {
        const off_t end = lseek(fd, 0, SEEK_END);
        if (end < 0) {
            const int error = errno;
            close(fd);
            return Fail(error);
        }
        m_filePos = static_cast<uint64_t>(end);
    }
    // m_fd is set only after every step succeeded, so each failure path above leaves the object
    // closed.
    m_fd = fd;
    return 0;
}

bool StdFile::Refill() {
    ssize_t n;
    do {
        n = read(m_fd, m_buffer, kBufferSize);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        Fail(errno);
        return false;
    }
    // End of file stores no error; Read and ReadLine decide whether it becomes kEndOfFile.
    if (n == 0) return false;
    m_bufferPos = 0;
    m_bufferFill = static_cast<int>(n);
    m_filePos += static_cast<uint64_t>(n);
    return true;
}

int StdFile::Read(void* buffer, size_t count, size_t& got) {
    got = 0;
    if (!IsOpen()) return Fail(EBADF);
    // A stored error, end of file included, blocks reading until a seek clears it.
    if (m_error != 0) return m_error;
    if (m_writing) {
        // Leaving write mode flushes and empties the buffer; m_filePos then equals the logical
        // position, so the next Refill reads from there.
        if (Flush() != 0) return m_error;
        m_writing = false;
        m_bufferPos = m_bufferFill = 0;
    }
    auto* out = static_cast<char*>(buffer);
    while (got < count && m_error == 0) {
        if (m_bufferPos >= m_bufferFill && !Refill()) break;
        size_t n = static_cast<size_t>(m_bufferFill - m_bufferPos);
        if (n > count - got) n = count - got;
        std::memcpy(out + got, m_buffer + m_bufferPos, n);
        m_bufferPos += static_cast<int>(n);
        got += n;
    }
    // End of file is reported only when nothing was copied; a short read returns 0 with got below
    // count.
    if (count > 0 && got == 0 && m_error == 0) m_error = kEndOfFile;
    return m_error;
}

int StdFile::ReadLine(char* buffer, int size) {
    if (!IsOpen()) return Fail(EBADF);
    if (size < 1) return Fail(EINVAL);
    if (m_error != 0) return m_error;
    if (m_writing) {
        if (Flush() != 0) return m_error;
        m_writing = false;
        m_bufferPos = m_bufferFill = 0;
    }
    int stored = 0;
    bool consumed = false;
    // A line longer than size - 1 bytes is cut, and the rest comes with the next call.
    while (stored < size - 1) {
        if (m_bufferPos >= m_bufferFill && !Refill()) break;
        const char c = m_buffer[m_bufferPos++];
        consumed = true;
        // A NUL byte ends the line just as LF does.
        if (c == '\n' || c == '\0') break;
        buffer[stored++] = c;
    }
    // Storing any text resets the stored error, so a last line without LF returns 0 and end of
    // file shows on the following call.
    if (stored > 0)
        m_error = 0; // a last line without LF is still a line
    else if (!consumed && m_error == 0)
        m_error = kEndOfFile;
    // Example: "ab\r\r" comes out as "ab".
    while (stored > 0 && (buffer[stored - 1] == '\r' || buffer[stored - 1] == '\n'))
        --stored;
    buffer[stored] = '\0';
    return m_error;
}

int StdFile::StartWriting() {
    // Coming from reading, the descriptor stands past the buffered bytes, so it is moved back to
    // the logical position before bytes are written there.
    const uint64_t logical = Tell();
    if (lseek(m_fd, static_cast<off_t>(logical), SEEK_SET) < 0) return Fail(errno);
    m_filePos = logical;
    m_bufferPos = m_bufferFill = 0;
    m_writing = true;
    return 0;
}

int StdFile::PutBytes(const char* bytes, size_t count) {
    while (count > 0 && m_error == 0) {
        size_t n = static_cast<size_t>(kBufferSize - m_bufferPos);
        if (n > count) n = count;
        std::memcpy(m_buffer + m_bufferPos, bytes, n);
        m_bufferPos += static_cast<int>(n);
        bytes += n;
        count -= n;
        if (m_bufferPos == kBufferSize)
            (void)Flush(); // a failure is kept in m_error and ends the loop
    }
    return m_error;
}

int StdFile::Write(const void* bytes, size_t count) {
    if (!IsOpen()) return Fail(EBADF);
    if (m_error != 0) return m_error;
    if (!m_writing && StartWriting() != 0) return m_error;
    return PutBytes(static_cast<const char*>(bytes), count);
}

int StdFile::WriteText(const char* text) {
    // Example in text mode: "a\nb" goes out as "a", then "\r\n", then "b".
    if (!m_textMode) return Write(text, std::strlen(text));
    while (*text) {
        const char* lf = std::strchr(text, '\n');
        const size_t n = lf ? static_cast<size_t>(lf - text) : std::strlen(text);
        if (Write(text, n) != 0) return m_error;
        if (!lf) break;
        if (Write("\r\n", 2) != 0) return m_error;
        text = lf + 1;
    }
    return m_error;
}

int StdFile::WriteLine(const char* text) {
    if (WriteText(text) != 0) return m_error;
    return WriteText("\n");
}

int StdFile::Flush() {
    // Only errno values stop a flush; the end-of-file marker -1 does not.
    if (m_error > 0) return m_error;
    if (!m_writing || m_bufferPos == 0 || !IsOpen()) return 0;
    int done = 0;
    while (done < m_bufferPos) {
        const ssize_t n = write(m_fd, m_buffer + done, static_cast<size_t>(m_bufferPos - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
            break;
        }
        done += static_cast<int>(n);
    }
    // What did not go out stays at the front of the buffer.
    m_filePos += static_cast<uint64_t>(done);
    // After a partial failure the unwritten tail moves to the front, so m_bufferPos still counts
    // the unwritten bytes.
    std::memmove(m_buffer, m_buffer + done, static_cast<size_t>(m_bufferPos - done));
    m_bufferPos -= done;
    return m_error > 0 ? m_error : 0;
}

uint64_t StdFile::Tell() const noexcept {
    if (m_writing) return m_filePos + static_cast<uint64_t>(m_bufferPos);
    // Example: m_filePos 8192, fill 4096 and buffer position 100 give 4196.
    return m_filePos - static_cast<uint64_t>(m_bufferFill) + static_cast<uint64_t>(m_bufferPos);
}

int StdFile::Seek(uint64_t offset) {
    if (!IsOpen()) return Fail(EBADF);
    if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return Fail(EINVAL);
    if (m_writing) {
        if (Flush() != 0) return m_error;
        m_writing = false;
        m_bufferPos = m_bufferFill = 0;
    }
    const uint64_t start = m_filePos - static_cast<uint64_t>(m_bufferFill);
    // Example: after 4096 bytes were read from offset 0, Seek(1000) only sets m_bufferPos to 1000;
    // the bound is inclusive, so seeking to m_filePos leaves an exhausted buffer.
    if (offset >= start && offset <= m_filePos) {
        m_bufferPos = static_cast<int>(offset - start);
        m_error = 0;
        return 0;
    }
    if (lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(errno);
    m_filePos = offset;
    m_bufferPos = m_bufferFill = 0;
    m_error = 0;
    return 0;
}

int StdFile::SeekRelative(int64_t delta) {
    const uint64_t here = Tell();
    // Written as -(delta + 1) + 1 so that INT64_MIN is never negated directly; delta -5 at
    // position 3 gives 5 > 3 and fails with EINVAL.
    if (delta < 0 && static_cast<uint64_t>(-(delta + 1)) + 1 > here) return Fail(EINVAL);
    return Seek(here + static_cast<uint64_t>(delta));
}

int StdFile::Truncate(uint64_t length) {
    if (!IsOpen()) return Fail(EBADF);
    // The position is taken before Flush, since Tell counts buffered bytes while writing, and it
    // is restored afterwards even when it lies past the new length.
    const uint64_t here = Tell();
    if (Flush() != 0) return m_error;
    if (ftruncate(m_fd, static_cast<off_t>(length)) != 0) return Fail(errno);
    // The read buffer may hold bytes that are gone now.
    m_writing = false;
    m_bufferPos = m_bufferFill = 0;
    if (lseek(m_fd, static_cast<off_t>(here), SEEK_SET) < 0) return Fail(errno);
    m_filePos = here;
    return 0;
}

int StdFile::Size(uint64_t& size) {
    size = 0;
    if (!IsOpen()) return Fail(EBADF);
    if (Flush() != 0) return m_error;
    struct stat st {};
    if (fstat(m_fd, &st) != 0) return Fail(errno);
    size = static_cast<uint64_t>(st.st_size);
    return 0;
}

int StdFile::GetTime(TTimeStamp& stamp) {
    if (!IsOpen()) return Fail(EBADF);
    struct stat st {};
    if (fstat(m_fd, &st) != 0) return Fail(errno);
    stamp = TimeStampFromTimespec(st.st_mtim);
    return 0;
}

int StdFile::GetTime(TPackedTime& packed) {
    TTimeStamp stamp;
    if (GetTime(stamp) != 0) return m_error;
    packed = ToPackedTime(stamp);
    return 0;
}

int StdFile::SetTime(const TTimeStamp& stamp) {
    if (!IsOpen()) return Fail(EBADF);
    if (Flush() != 0) return m_error;
    // times[0] is the access time, set to now; times[1] is the modification time, taken from the
    // stamp with nanoseconds cut to microseconds.
    timeval times[2]{};
    gettimeofday(&times[0], nullptr);
    times[1].tv_sec = stamp.sec;
    times[1].tv_usec = static_cast<suseconds_t>(stamp.nsec / 1000);
    if (futimes(m_fd, times) != 0) return Fail(errno);
    return 0;
}

int StdFile::SetTime(TPackedTime packed) {
    return SetTime(FromPackedTime(packed));
}

int StdFile::Close() {
    if (!IsOpen()) return 0;
    int result = Flush();
    // A flush error wins over a close error; either one becomes the stored error.
    if (close(m_fd) != 0 && result == 0) result = errno;
    m_fd = -1;
    m_writing = false;
    m_bufferPos = m_bufferFill = 0;
    m_filePos = 0;
    m_error = result;
    return result;
}
