// CRandomFileStreamRead: the source at the bottom of a reader stack. It reads
// an open StdFile (not owned; it must outlive the stream) at the file's
// position and advances it. Skip is a pure position change, so skipping data
// in an uncompressed file costs no reading.
#pragma once

#include "foundation/std_file.h"
#include "foundation/stream_read.h"

class CRandomFileStreamRead : public CStreamReadBase {
public:
    explicit CRandomFileStreamRead(StdFile* file) : m_file(file) {}

    bool Read(void* buffer, size_t& length) override;
    // Fails with a file error when the new position lies beyond the end;
    // the position stays moved.
    bool Skip(uint64_t count) override;

private:
    void SetFileError(int code);

    StdFile* m_file;
};
