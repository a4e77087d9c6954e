// ACE: a chain of headers (CRC, size, then type and flags) starting with the
// main header that carries "**ACE**"; file headers give the members and are
// followed by their packed data. A self-extractor is scanned for the
// signature within the first 64 KiB.
#include "archives/archive_reader.h"

#include <vector>

namespace {

constexpr size_t kMaxHeader = 8188;
constexpr uint64_t kMaxSfxScan = 65536;
constexpr unsigned char kSignature[7] = {'*', '*', 'A', 'C', 'E', '*', '*'};
constexpr uint8_t kMainHeader = 0;
constexpr uint8_t kFileHeader = 1;
constexpr uint16_t kAddSize = 1;

bool FindStart(CArchiveReadContext& c, uint64_t& start) {
    unsigned char head[14];
    if (c.ReadAt(0, head, sizeof head) && std::memcmp(head + 7, kSignature, 7) == 0) {
        start = 0;
        return true;
    }
    if (!c.ReadAt(0, head, 2) || head[0] != 'M' || head[1] != 'Z') return false;
    std::vector<unsigned char> area(size_t(std::min<uint64_t>(c.fileSize, kMaxSfxScan + 7)));
    const size_t got = c.ReadSome(0, area.data(), area.size());
    for (size_t at = 7; at + 7 <= got && at <= kMaxSfxScan; ++at) {
        if (std::memcmp(&area[at], kSignature, 7) == 0) {
            start = at - 7;
            return true;
        }
    }
    return false;
}

} // namespace

ArchiveReadResult ReadAceArchive(CArchiveReadContext& c) {
    uint64_t pos = 0;
    if (!FindStart(c, pos)) return ArchiveReadResult::Rejected;
    unsigned char h[4 + kMaxHeader];
    if (!c.ReadAt(pos, h, 5)) return ArchiveReadResult::Rejected;
    if (Get16(h + 2) > kMaxHeader || h[4] != kMainHeader) return ArchiveReadResult::Rejected;
    TArchiveMember& m = c.member;
    int headers = 0;
    for (;;) {
        if (!c.ReadAt(pos, h, 4)) break;
        const size_t size = Get16(h + 2);
        if (size > kMaxHeader || size < 3 || !c.ReadAt(pos + 4, h + 4, size)) break;
        if ((++headers & 255) == 0 && c.Cancelled()) return ArchiveReadResult::Cancelled;
        const uint8_t type = h[4];
        const uint16_t flags = Get16(h + 5);
        uint64_t next = pos + 4 + size;
        if (type == kFileHeader) {
            if (size < 31) break;
            const uint32_t packed = Get32(h + 7);
            size_t nameSize = Get16(h + 33);
            if (35 + nameSize > 4 + size) nameSize = 4 + size - 35;
            m.Reset();
            c.names.Decode(reinterpret_cast<const char*>(h + 35), nameSize, m.name);
            m.packedSize = packed;
            m.size = Get32(h + 11);
            m.mtimeSec = c.DosTime(Get16(h + 17), Get16(h + 15));
            m.attributes = Get16(h + 19) & 0x37;
            c.store.Add(m);
            next += packed;
        } else if ((flags & kAddSize) && size >= 7) {
            // Other blocks with data (the recovery record) say how much.
            next += Get32(h + 7);
        }
        pos = next;
    }
    return ArchiveReadResult::Accepted;
}
