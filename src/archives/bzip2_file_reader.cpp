// A single bzip2 file: the format keeps neither name, size nor time, so the
// member is named after the archive, its size is unknown and its time is
// the archive's own.
#include "archives/archive_reader.h"
#include "archives/single_file_name.h"

ArchiveReadResult ReadBzip2File(CArchiveReadContext& c) {
    unsigned char h[3];
    if (!c.ReadAt(0, h, sizeof h) || h[0] != 'B' || h[1] != 'Z' || h[2] != 'h')
        return ArchiveReadResult::Rejected;
    TArchiveMember& m = c.member;
    m.Reset();
    m.size = kUnknownSize;
    m.packedSize = c.fileSize;
    TTimeStamp stamp;
    if (c.file.GetTime(stamp) == 0) {
        m.mtimeSec = stamp.sec;
        m.mtimeNsec = stamp.nsec;
    }
    m.name = SingleFileMemberName(
        std::wstring(c.archivePath.Text(), size_t(c.archivePath.Length())), L".bz2", L".tbz");
    c.store.Add(m);
    return ArchiveReadResult::Accepted;
}
