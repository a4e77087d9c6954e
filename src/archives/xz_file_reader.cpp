// A single xz file: named after the archive, with the archive's own time;
// the unpacked size is the sum of the uncompressed sizes in the stream
// index, found through the footer at the end of the file (0 when the index
// cannot be read).
#include "archives/archive_reader.h"
#include "archives/single_file_name.h"

#include <vector>

namespace {

constexpr size_t kFooter = 12;
// An index larger than this is not believed (it would need millions of
// blocks); the size is then left at 0.
constexpr uint64_t kMaxIndex = 64ull << 20;

// xz variable-length integer: 7 bits a byte, low bits first, at most 9 bytes.
bool VarInt(const std::vector<unsigned char>& p, size_t& at, uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= p.size()) return false;
        const unsigned byte = p[at++];
        value |= uint64_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

uint64_t SizeFromIndex(CArchiveReadContext& c) {
    unsigned char footer[kFooter];
    if (c.fileSize < kFooter || !c.ReadAt(c.fileSize - kFooter, footer, kFooter)) return 0;
    if (footer[10] != 'Y' || footer[11] != 'Z') return 0;
    const uint64_t indexSize = (uint64_t(Get32(footer + 4)) + 1) * 4;
    if (indexSize > kMaxIndex || indexSize > c.fileSize - kFooter) return 0;
    std::vector<unsigned char> index(static_cast<size_t>(indexSize));
    if (!c.ReadAt(c.fileSize - kFooter - indexSize, index.data(), index.size())) return 0;
    if (index[0] != 0) return 0;
    size_t at = 1;
    uint64_t records = 0;
    if (!VarInt(index, at, records)) return 0;
    uint64_t total = 0;
    // Each record takes at least two bytes, which bounds the loop.
    for (uint64_t r = 0; r < records; ++r) {
        uint64_t unpadded = 0, uncompressed = 0;
        if (!VarInt(index, at, unpadded) || !VarInt(index, at, uncompressed)) return 0;
        if (uncompressed > UINT64_MAX - total) return 0;
        total += uncompressed;
    }
    return total;
}

} // namespace

ArchiveReadResult ReadXzFile(CArchiveReadContext& c) {
    static constexpr unsigned char kMagic[6] = {0xFD, '7', 'z', 'X', 'Z', 0};
    unsigned char h[6];
    if (!c.ReadAt(0, h, sizeof h) || std::memcmp(h, kMagic, 6) != 0)
        return ArchiveReadResult::Rejected;
    TArchiveMember& m = c.member;
    m.Reset();
    m.size = SizeFromIndex(c);
    m.packedSize = c.fileSize;
    TTimeStamp stamp;
    if (c.file.GetTime(stamp) == 0) {
        m.mtimeSec = stamp.sec;
        m.mtimeNsec = stamp.nsec;
    }
    m.name = SingleFileMemberName(
        std::wstring(c.archivePath.Text(), size_t(c.archivePath.Length())), L".xz", L".txz");
    c.store.Add(m);
    return ArchiveReadResult::Accepted;
}
