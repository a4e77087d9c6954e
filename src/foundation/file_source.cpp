/*
 * Adapts a borrowed StdFile to the stream interface. Each failure records a file error holding an
 * errno or StdFile's end-of-file code, with the file's UTF-8 path as message. A null file fails
 * every call with EBADF.
 */
#include "foundation/file_source.h"

#include <cerrno>

void CRandomFileStreamRead::SetFileError(int code) {
    m_error.kind = TStreamError::kFile;
    m_error.code = code;
    m_error.message = m_file ? m_file->Path().ToUtf8() : Estring();
}

bool CRandomFileStreamRead::Read(void* buffer, size_t& length) {
    if (!m_file) {
        length = 0;
        SetFileError(EBADF);
        return false;
    }
    size_t got = 0;
    const int error = m_file->Read(buffer, length, got);
    length = got;
    if (error == 0) return true;
    // End of file counts as success only when bytes came; an empty read returns false without an
    // error record.
    if (error == StdFile::kEndOfFile) return got > 0;
    SetFileError(error);
    return false;
}

bool CRandomFileStreamRead::Skip(uint64_t count) {
    if (!m_file) {
        SetFileError(EBADF);
        return false;
    }
    uint64_t size = 0;
    if (const int error = m_file->Size(size); error != 0) {
        SetFileError(error);
        return false;
    }
    const uint64_t here = m_file->Tell();
    // Decided before seeking, and phrased so here + count cannot overflow; the seek target
    // saturates at UINT64_MAX.
    const bool beyond = count > size || here > size - count;
    const uint64_t target = here + count < here ? UINT64_MAX : here + count;
    // A seek error is ignored when already beyond the end, so the end-of-file error is the one
    // recorded.
    if (const int error = m_file->Seek(target); error != 0 && !beyond) {
        SetFileError(error);
        return false;
    }
    if (beyond) {
        SetFileError(StdFile::kEndOfFile);
        return false;
    }
    return true;
}
