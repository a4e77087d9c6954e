// ARJ: the main header, then one basic header per member with its extended
// headers and packed data; a self-extractor's stub is passed by looking for
// a plausible main header within the first 128 KiB.
#include "archives/archive_reader.h"

#include <vector>

namespace {

constexpr uint64_t kMaxSfxScan = 0x1FFFF;
constexpr size_t kMaxBasicHeader = 2600;
constexpr size_t kMaxMemberHeader = 8187;
constexpr unsigned kDirectoryType = 3;
constexpr unsigned kMainHeaderType = 2;
constexpr unsigned kUnixHost = 2;

bool IsId(const unsigned char* p) {
    return p[0] == 0x60 && p[1] == 0xEA;
}

bool FindStart(CArchiveReadContext& c, uint64_t& start) {
    unsigned char head[4];
    if (!c.ReadAt(0, head, 4)) return false;
    if (IsId(head)) {
        start = 0;
        return true;
    }
    if (head[0] != 'M' || head[1] != 'Z') return false;
    std::vector<unsigned char> area(size_t(std::min<uint64_t>(c.fileSize, kMaxSfxScan + 11)));
    const size_t got = c.ReadSome(0, area.data(), area.size());
    for (size_t at = 4; at + 11 <= got && at <= kMaxSfxScan; ++at) {
        if (!IsId(&area[at])) continue;
        // 60 EA occurs in code too: only a believable main header counts.
        if (Get16(&area[at + 2]) <= kMaxBasicHeader && area[at + 4] <= 40 &&
            area[at + 10] == kMainHeaderType) {
            start = at;
            return true;
        }
    }
    return false;
}

// Extended headers: a 2-byte size, that many bytes and 4 CRC bytes, until a
// size of 0. False when the file ends first.
bool SkipExtendedHeaders(CArchiveReadContext& c, uint64_t& pos) {
    for (;;) {
        unsigned char size[2];
        if (!c.ReadAt(pos, size, 2)) return false;
        pos += 2;
        const uint16_t n = Get16(size);
        if (n == 0) return true;
        pos += n + 4u;
        if (pos > c.fileSize) return false;
    }
}

} // namespace

ArchiveReadResult ReadArjArchive(CArchiveReadContext& c) {
    uint64_t pos = 0;
    if (!FindStart(c, pos)) return ArchiveReadResult::Rejected;
    unsigned char h[4 + kMaxMemberHeader];
    if (!c.ReadAt(pos, h, 4)) return ArchiveReadResult::Rejected;
    // Main header: id and size, the basic header, its CRC and an extended
    // header size (taken as 0).
    pos += 4 + Get16(h + 2) + 4 + 2;
    TArchiveMember& m = c.member;
    int members = 0;
    for (;;) {
        if (!c.ReadAt(pos, h, 4)) break;
        const size_t size = Get16(h + 2);
        if (size == 0 || size > kMaxMemberHeader) break;
        if (!IsId(h) || size < 30 || !c.ReadAt(pos + 4, h + 4, size)) break;
        if ((members & 255) == 0 && c.Cancelled()) return ArchiveReadResult::Cancelled;
        const size_t firstSize = h[4];
        const size_t nameAt = 4 + firstSize;
        if (nameAt >= 4 + size) break;
        size_t nameLength = 0;
        while (nameAt + nameLength < 4 + size && h[nameAt + nameLength] != 0)
            ++nameLength;
        m.Reset();
        c.names.Decode(reinterpret_cast<const char*>(h + nameAt), nameLength, m.name);
        if (h[10] == kDirectoryType) m.attributes |= kArchiveAttrDirectory;
        // The Unix port of the archiver stores Unix seconds and a mode.
        if (h[7] == kUnixHost) {
            m.mtimeSec = Get32(h + 12);
            m.mode = (Get16(h + 30) & 07777) | (h[10] == kDirectoryType ? 0040000 : 0100000);
        } else {
            m.mtimeSec = c.DosTime(Get16(h + 14), Get16(h + 12));
        }
        m.packedSize = Get32(h + 16);
        m.size = Get32(h + 20);
        c.store.Add(m);
        ++members;
        pos += 4 + size + 4;
        if (!SkipExtendedHeaders(c, pos)) break;
        pos += m.packedSize;
    }
    return members > 0 ? ArchiveReadResult::Accepted : ArchiveReadResult::Rejected;
}
