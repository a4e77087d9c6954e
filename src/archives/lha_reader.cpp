// LHA with header levels 0 and 1 (levels 2 and 3 go to the general reader).
// Beyond the basic header: the Unix extension of level 0 and the extended
// headers of level 1 (file and directory names, permissions, ids, Unix
// time), so members list with their real names, modes and times; a symbolic
// link is stored as "name|target".
#include "archives/archive_reader.h"

#include <string>
#include <vector>

namespace {

constexpr uint64_t kMaxSfxScan = 65535;

bool LooksLikeHeader(const unsigned char* p) {
    return p[2] == '-' && p[3] == 'l' && p[4] == 'h' && p[6] == '-';
}

bool FindStart(CArchiveReadContext& c, uint64_t& start) {
    unsigned char head[7];
    if (!c.ReadAt(0, head, 7)) return false;
    if (LooksLikeHeader(head)) {
        start = 0;
        return true;
    }
    if (head[0] != 'M' || head[1] != 'Z') return false;
    std::vector<unsigned char> area(size_t(std::min<uint64_t>(c.fileSize, kMaxSfxScan + 5)));
    const size_t got = c.ReadSome(0, area.data(), area.size());
    for (size_t at = 7; at + 5 <= got && at <= kMaxSfxScan; ++at) {
        if (area[at] == '-' && area[at + 1] == 'l' && area[at + 2] == 'h' && area[at + 4] == '-') {
            start = at - 2;
            return true;
        }
    }
    return false;
}

struct TUnixInfo {
    bool hasMode = false, hasTime = false;
    uint32_t mode = 0, uid = 0, gid = 0;
    int64_t time = 0;
};

// Level 1 extended headers, chained by their sizes, lying at the start of
// what the header calls packed data.
// False when the file ends inside them: the member's name is not known.
bool ReadExtendedHeaders(CArchiveReadContext& c, uint64_t pos, uint64_t end, uint16_t size,
                         std::string& fileName, bool& hasFileName, std::string& dirName,
                         TUnixInfo& unix) {
    unsigned char ext[65536];
    // Each header is at least 3 bytes, so the walk ends within the data.
    while (size >= 3 && pos + size <= end) {
        if (!c.ReadAt(pos, ext, size)) return false;
        const unsigned char type = ext[0];
        const unsigned char* data = ext + 1;
        const size_t length = size - 3u;
        switch (type) {
        case 0x01:
            fileName.assign(reinterpret_cast<const char*>(data), length);
            hasFileName = true;
            break;
        case 0x02:
            dirName.assign(reinterpret_cast<const char*>(data), length);
            break;
        case 0x50:
            if (length >= 2) {
                unix.mode = Get16(data);
                unix.hasMode = true;
            }
            break;
        case 0x51:
            if (length >= 4) {
                unix.gid = Get16(data);
                unix.uid = Get16(data + 2);
            }
            break;
        case 0x54:
            if (length >= 4) {
                unix.time = Get32(data);
                unix.hasTime = true;
            }
            break;
        default:
            break;
        }
        pos += size;
        size = Get16(ext + size - 2);
    }
    return true;
}

} // namespace

ArchiveReadResult ReadLhaArchive(CArchiveReadContext& c) {
    uint64_t pos = 0;
    if (!FindStart(c, pos)) return ArchiveReadResult::Rejected;
    unsigned char h[260];
    if (!c.ReadAt(pos, h, 21) || h[20] > 1) return ArchiveReadResult::Rejected;
    TArchiveMember& m = c.member;
    std::string name, fileName, dirName;
    bool first = true;
    for (;;) {
        if (!c.ReadAt(pos, h, 1) || h[0] == 0) break;
        const unsigned headerSize = h[0];
        if (headerSize < 22 || !c.ReadAt(pos + 1, h + 1, headerSize - 1u)) break;
        const unsigned level = h[20];
        if (level > 1) break;
        if (!first && c.Cancelled()) return ArchiveReadResult::Cancelled;
        first = false;
        const uint64_t packed = Get32(h + 7);
        const size_t nameLength = h[21];
        // The rest of the basic header (two more bytes than the size says).
        unsigned char rest[2];
        const bool haveRest = c.ReadAt(pos + headerSize, rest, 2);
        unsigned char full[260];
        std::memcpy(full, h, headerSize);
        if (haveRest) std::memcpy(full + headerSize, rest, 2);
        const size_t total = headerSize + 2u;
        const size_t nameEnd = 22 + nameLength;
        name.assign(reinterpret_cast<const char*>(full + 22),
                    nameEnd <= total ? nameLength : (total > 22 ? total - 22 : 0));

        TUnixInfo unix;
        fileName.clear();
        dirName.clear();
        bool hasFileName = false;
        if (level == 0 && nameEnd + 2 + 12 <= total && full[nameEnd + 2] == 'U') {
            const unsigned char* u = full + nameEnd + 2;
            unix.time = Get32(u + 2);
            unix.hasTime = true;
            unix.mode = Get16(u + 6);
            unix.hasMode = true;
            unix.uid = Get16(u + 8);
            unix.gid = Get16(u + 10);
        } else if (level == 1) {
            // The extended headers carry the name's directory: without
            // them the member cannot be placed.
            if (!haveRest || total < nameEnd + 5) break;
            if (!ReadExtendedHeaders(c, pos + total, pos + total + packed, Get16(full + total - 2),
                                     fileName, hasFileName, dirName, unix))
                break;
        }
        if (hasFileName) name = fileName;
        for (char& ch : dirName)
            if (static_cast<unsigned char>(ch) == 0xFF) ch = '/';
        if (!dirName.empty() && dirName.back() != '/' && dirName.back() != '\\') dirName += '/';
        name = dirName + name;
        for (char& ch : name)
            if (static_cast<unsigned char>(ch) == 0xFF) ch = '/';

        m.Reset();
        std::string link;
        bool isLink = unix.hasMode && (unix.mode & 0170000) == 0120000;
        if (isLink) {
            const size_t bar = name.find('|');
            if (bar != std::string::npos) {
                link = name.substr(bar + 1);
                name.resize(bar);
                for (char& ch : link)
                    if (ch == '\\') ch = '/';
            }
        }
        c.names.Decode(name.data(), name.size(), m.name);
        if (isLink) {
            m.hasLink = true;
            c.names.Decode(link.data(), link.size(), m.linkTarget);
        }
        m.packedSize = packed;
        m.size = Get32(h + 11);
        m.mtimeSec = unix.hasTime ? unix.time : c.DosTime(Get16(h + 17), Get16(h + 15));
        if (unix.hasMode) m.mode = unix.mode;
        m.owner = unix.uid;
        m.group = unix.gid;
        if ((std::memcmp(h + 2, "-lhd-", 5) == 0 && !isLink) || (m.mode & 0170000) == 0040000)
            m.attributes |= kArchiveAttrDirectory;
        if (m.name != L"EAS/Apply-Ea.Cmd" && m.name != L"EAS\\Apply-Ea.Cmd") c.store.Add(m);
        pos += headerSize + packed + 2;
    }
    return ArchiveReadResult::Accepted;
}
