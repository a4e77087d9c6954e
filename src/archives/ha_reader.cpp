// HA: "HA", a member count, then per member a 17-byte header, the path and
// name (NUL-terminated, 0xFF separating directories), machine-specific
// bytes and the packed data.
#include "archives/archive_reader.h"

#include <string>

namespace {

constexpr size_t kMaxText = 300;
constexpr unsigned kDirectoryMethod = 14;
constexpr unsigned kLastVersion = 2;

// A NUL-terminated text of at most kMaxText bytes at pos; pos moves past it.
bool ReadText(CArchiveReadContext& c, uint64_t& pos, std::string& out) {
    char buffer[kMaxText + 1];
    const size_t got = c.ReadSome(pos, buffer, sizeof buffer);
    for (size_t i = 0; i < got; ++i) {
        if (buffer[i] == 0) {
            out.assign(buffer, i);
            pos += i + 1;
            return true;
        }
    }
    return false;
}

} // namespace

ArchiveReadResult ReadHaArchive(CArchiveReadContext& c) {
    unsigned char h[17];
    if (!c.ReadAt(0, h, 4) || h[0] != 'H' || h[1] != 'A') return ArchiveReadResult::Rejected;
    TArchiveMember& m = c.member;
    std::string path, name;
    uint64_t pos = 4;
    int members = 0;
    for (;;) {
        if (!c.ReadAt(pos, h, sizeof h)) break;
        if ((h[0] >> 4) > kLastVersion) break;
        uint64_t at = pos + sizeof h;
        unsigned char machine = 0;
        if (!ReadText(c, at, path) || !ReadText(c, at, name) || !c.ReadAt(at, &machine, 1)) break;
        const uint64_t packed = Get32(h + 1);
        const uint64_t next = at + 1 + machine + packed;
        // Two letters are no proof: a file that merely starts with "HA"
        // must show a member that fits in it before it counts as an archive.
        if (members == 0 && next > c.fileSize) break;
        if ((members & 255) == 0 && c.Cancelled()) return ArchiveReadResult::Cancelled;
        for (char& ch : path)
            if (static_cast<unsigned char>(ch) == 0xFF) ch = '/';
        while (!path.empty() && path.back() == '/')
            path.pop_back();
        std::string whole = path.empty() ? name : path + "/" + name;
        m.Reset();
        c.names.Decode(whole.data(), whole.size(), m.name);
        if ((h[0] & 0x0F) == kDirectoryMethod) m.attributes |= kArchiveAttrDirectory;
        m.packedSize = packed;
        m.size = Get32(h + 5);
        m.mtimeSec = c.DosTime(Get16(h + 15), Get16(h + 13));
        c.store.Add(m);
        ++members;
        pos = next;
    }
    if (members == 0 && c.fileSize != 4) return ArchiveReadResult::Rejected;
    return ArchiveReadResult::Accepted;
}
