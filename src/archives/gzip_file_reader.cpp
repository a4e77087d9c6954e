// A single gzip file: one member named by the header (or by the archive's
// own name), its size from the last four bytes (modulo 2^32, as gzip keeps
// it) and its time from the header.
#include "archives/archive_reader.h"
#include "archives/single_file_name.h"

#include <string>

namespace {

constexpr size_t kMaxStoredName = 1024;

// Bytes up to a NUL starting at pos; false when the file ends first or the
// text is longer than limit. pos ends after the NUL.
bool ReadZeroTerminated(CArchiveReadContext& c, uint64_t& pos, size_t limit, std::string* out) {
    char chunk[256];
    size_t total = 0;
    for (;;) {
        const size_t got = c.ReadSome(pos, chunk, sizeof chunk);
        if (got == 0) return false;
        for (size_t i = 0; i < got; ++i) {
            if (chunk[i] == 0) {
                pos += i + 1;
                return true;
            }
            if (++total > limit) return false;
            if (out) out->push_back(chunk[i]);
        }
        pos += got;
    }
}

} // namespace

ArchiveReadResult ReadGzipFile(CArchiveReadContext& c) {
    unsigned char h[10];
    if (!c.ReadAt(0, h, sizeof h) || h[0] != 0x1F || h[1] != 0x8B)
        return ArchiveReadResult::Rejected;
    const unsigned flags = h[3];
    uint64_t pos = 10;
    if (flags & 4) {
        unsigned char length[2];
        if (!c.ReadAt(pos, length, 2)) return ArchiveReadResult::Rejected;
        pos += 2 + Get16(length);
    }
    std::string stored;
    bool hasName = false;
    if (flags & 8) {
        if (!ReadZeroTerminated(c, pos, kMaxStoredName, &stored))
            return ArchiveReadResult::Rejected;
        hasName = true;
    }
    if (flags & 16) {
        if (!ReadZeroTerminated(c, pos, SIZE_MAX, nullptr)) return ArchiveReadResult::Rejected;
    }
    if (flags & 2) pos += 2;

    TArchiveMember& m = c.member;
    m.Reset();
    unsigned char trailer[4];
    if (c.fileSize >= 4 && c.ReadAt(c.fileSize - 4, trailer, 4)) m.size = Get32(trailer);
    m.packedSize = pos < c.fileSize ? c.fileSize - pos : 0;
    m.mtimeSec = Get32(h + 4);
    // A stored name is a name, not a path: the store keeps one with
    // separators whole.
    if (hasName && !stored.empty())
        c.names.Decode(stored.data(), stored.size(), m.name);
    else
        m.name = SingleFileMemberName(
            std::wstring(c.archivePath.Text(), size_t(c.archivePath.Length())), L".gz", L".tgz");
    c.store.Add(m);
    return ArchiveReadResult::Accepted;
}
