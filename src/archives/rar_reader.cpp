// RAR 1.5 to 4: blocks after the "Rar!" marker, found at offset 0 or, in a
// self-extractor, within the first 128 KiB. File headers give the members;
// names flagged Unicode carry an encoded wide form after a NUL.
#include "archives/archive_reader.h"
#include "archives/rar_unicode_name.h"

#include <string>
#include <vector>

namespace {

constexpr unsigned char kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint64_t kMaxSfxScan = 0x20000;
constexpr size_t kMaxFileHeader = 8192;
constexpr uint8_t kMainHeader = 0x73;
constexpr uint8_t kFileHeader = 0x74;
constexpr uint8_t kEndOfArchive = 0x7B;
constexpr uint16_t kEncryptedHeaders = 0x80;
constexpr uint16_t kLongBlock = 0x8000;
constexpr uint16_t kLargeFile = 0x100;
constexpr uint16_t kUnicodeName = 0x200;
constexpr uint16_t kDirectoryBits = 0xE0;
constexpr int kUnixHost = 3;

// Sets start to the marker's offset. A file that does not begin with the marker is searched only
// if it starts with "MZ". The area read is kMaxSfxScan + 7 bytes, so a marker that starts exactly
// at kMaxSfxScan still fits completely. A shorter file gives a smaller area, and the count
// ReadSome returns bounds the search.
bool FindMarker(CArchiveReadContext& c, uint64_t& start) {
    unsigned char head[7];
    if (!c.ReadAt(0, head, 7)) return false;
    if (std::memcmp(head, kMarker, 7) == 0) {
        start = 0;
        return true;
    }
    if (head[0] != 'M' || head[1] != 'Z') return false;
    std::vector<unsigned char> area(size_t(std::min<uint64_t>(c.fileSize, kMaxSfxScan + 7)));
    const size_t got = c.ReadSome(0, area.data(), area.size());
    // The search starts at 7 because offset 0 was already compared. at + 7 <= got keeps each
    // memcmp inside the bytes actually read.
    for (size_t at = 7; at + 7 <= got && at <= kMaxSfxScan; ++at) {
        if (std::memcmp(&area[at], kMarker, 7) == 0) {
            start = at;
            return true;
        }
    }
    return false;
}

// The data of a stored symbolic link is its target.
void ReadStoredLink(CArchiveReadContext& c, uint64_t dataPos, uint8_t method, TArchiveMember& m) {
    constexpr uint8_t kStored = 0x30;
    m.hasLink = true;
    // A target is read only for a stored link of at most 4096 bytes. Otherwise hasLink stays set
    // and the target stays empty.
    if (method != kStored || m.packedSize > 4096) return;
    std::string target(size_t(m.packedSize), '\0');
    if (c.ReadAt(dataPos, target.data(), target.size()))
        c.names.Decode(target.data(), target.size(), m.linkTarget);
}

} // namespace

// Walks the blocks in order. Each starts with a 7-byte head: type at byte 2, flags at 3, size at
// 5. The next block starts headSize bytes further on, plus an added data size when the long-block
// flag is set. It returns Rejected only when no marker or main header is found. Once the walk
// starts, the result is Accepted even if the walk stops early on a short read.
ArchiveReadResult ReadRarArchive(CArchiveReadContext& c) {
    uint64_t pos = 0;
    if (!FindMarker(c, pos)) return ArchiveReadResult::Rejected;
    pos += 7;
    unsigned char h[kMaxFileHeader];
    // The block right after the marker must be the main header, or the file is not taken as RAR at
    // all.
    if (!c.ReadAt(pos, h, 7) || h[2] != kMainHeader) return ArchiveReadResult::Rejected;
    uint16_t mainSize = Get16(h + 5);
    if (mainSize < 7) return ArchiveReadResult::Rejected;
    // Encrypted block headers cannot be walked without the password.
    if (Get16(h + 3) & kEncryptedHeaders) return c.Fail("Error in RAR header");
    pos += mainSize;
    // A long main header has a 4-byte added size right after its 7-byte head; pos - mainSize + 7
    // points back to it.
    if (Get16(h + 3) & kLongBlock) {
        unsigned char added[4];
        if (!c.ReadAt(pos - mainSize + 7, added, 4)) return ArchiveReadResult::Rejected;
        pos += Get32(added);
    }

    TArchiveMember& m = c.member;
    std::wstring wide;
    for (;;) {
        // A short read at a block head ends the listing without an error.
        if (!c.ReadAt(pos, h, 7)) break;
        const uint8_t type = h[2];
        const uint16_t flags = Get16(h + 3);
        const uint16_t headSize = Get16(h + 5);
        if (headSize < 7) return c.Fail("Error in RAR header");
        uint64_t next = pos + headSize;
        if (type == kFileHeader) {
            // The whole header must fit in h. A file header needs at least 32 bytes for the fixed
            // fields read below, up to and including the attributes.
            if (headSize > kMaxFileHeader) return c.Fail("Error in RAR header");
            if (headSize < 32) return c.Fail("Error in RAR header");
            // A header cut short by the end of the file ends the listing.
            if (!c.ReadAt(pos + 7, h + 7, headSize - 7u)) break;
            if (c.Cancelled()) return ArchiveReadResult::Cancelled;
            m.Reset();
            m.packedSize = Get32(h + 7);
            m.size = Get32(h + 11);
            const int host = h[15];
            const uint16_t time = Get16(h + 20);
            const uint16_t date = Get16(h + 22);
            const uint8_t method = h[25];
            size_t nameSize = Get16(h + 26);
            const uint32_t attributes = Get32(h + 28);
            size_t nameAt = 32;
            // Large files keep the high 32 bits of both sizes at 32 and 36, and their name starts
            // at 40 instead of 32.
            if (flags & kLargeFile) {
                if (headSize < 40) return c.Fail("Error in RAR header");
                m.packedSize |= uint64_t(Get32(h + 32)) << 32;
                m.size |= uint64_t(Get32(h + 36)) << 32;
                nameAt = 40;
            }
            // A name length that runs past the header is cut to what the header holds: headSize
            // 40, nameAt 32 and nameSize 20 give 8.
            if (nameAt + nameSize > headSize) nameSize = headSize > nameAt ? headSize - nameAt : 0;
            const char* name = reinterpret_cast<const char*>(h + nameAt);
            if (flags & kUnicodeName) {
                DecodeRarUnicodeName(name, nameSize, m.name);
            } else {
                c.names.Decode(name, nameSize, m.name);
            }
            m.mtimeSec = c.DosTime(date, time);
            // A directory needs all bits of kDirectoryBits set; only some of them set does not
            // count.
            if ((flags & kDirectoryBits) == kDirectoryBits) m.attributes |= kArchiveAttrDirectory;
            // Hosts below kUnixHost keep only the attribute bits in 0x36. For a Unix host, the
            // value is the file mode instead.
            if (host < kUnixHost) m.attributes |= attributes & 0x36;
            if (host == kUnixHost) {
                m.mode = attributes & 0xFFFF;
                // The link's data starts right after this header, at pos + headSize.
                if ((m.mode & 0170000) == 0120000) ReadStoredLink(c, pos + headSize, method, m);
            }
            c.store.Add(m);
            // Packed data follows the header only in a long block. A packed size larger than the
            // whole file ends the listing instead of jumping past the end.
            if (flags & kLongBlock) {
                if (m.packedSize > c.fileSize) break;
                next += m.packedSize;
            }
        } else if (type == kEndOfArchive) {
            break;
        } else if (flags & kLongBlock) {
            if (headSize < 11) return c.Fail("Error in RAR header");
            unsigned char added[4];
            if (!c.ReadAt(pos + 7, added, 4)) break;
            next += Get32(added);
        }
        // An advance that wrapped around would revisit earlier blocks, so it ends the loop.
        if (next <= pos) break;
        pos = next;
    }
    return ArchiveReadResult::Accepted;
}
