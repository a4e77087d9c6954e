// ZIP: found through the end-of-central-directory record (the last 65 535
// bytes are searched, the longest comment), ZIP64 records when the 32-bit
// offset is saturated, and a self-extractor's stub measured from its first
// local header. Only the central directory is read; no member data.
#include "archives/archive_reader.h"

#include <vector>
#include <zlib.h>

namespace {

constexpr unsigned char kLocal[4] = {'P', 'K', 3, 4};
constexpr unsigned char kCentral[4] = {'P', 'K', 1, 2};
constexpr unsigned char kEnd[4] = {'P', 'K', 5, 6};
constexpr unsigned char kEnd64[4] = {'P', 'K', 6, 6};
constexpr unsigned char kLocator64[4] = {'P', 'K', 6, 7};
constexpr size_t kMaxComment = 65535;
constexpr size_t kMaxName = 8191;
constexpr uint64_t kMaxStub = 0x1FFFF;
constexpr int kUnixHost = 3;
constexpr uint16_t kFlagUtf8 = 0x800;

bool Is(const unsigned char* p, const unsigned char (&sig)[4]) {
    return std::memcmp(p, sig, 4) == 0;
}

// Offset of the first local header of a self-extractor, 0 when none.
uint64_t FindStub(CArchiveReadContext& c) {
    std::vector<unsigned char> head(size_t(std::min<uint64_t>(c.fileSize, kMaxStub + 4)));
    const size_t got = c.ReadSome(0, head.data(), head.size());
    for (size_t at = 8; at + 4 <= got && at <= kMaxStub; ++at)
        if (Is(&head[at], kLocal)) return at;
    return 0;
}

struct TExtraResult {
    bool unicodePath = false;
};

// The blocks of one extra field, applied to the member.
void ReadExtra(const unsigned char* p, size_t length, uint32_t size32, uint32_t packed32,
               const std::string& storedName, TArchiveMember& m, std::wstring& unicodeName,
               TExtraResult& result) {
    size_t at = 0;
    while (at + 4 <= length) {
        const uint16_t id = Get16(p + at);
        const size_t size = Get16(p + at + 2);
        const unsigned char* d = p + at + 4;
        if (at + 4 + size > length) break;
        if (id == 0x0001 && size >= 16 && size <= 28) {
            m.size = Get64(d);
            m.packedSize = Get64(d + 8);
        } else if (id == 0x0001 && size >= 8) {
            // A shorter block holds only the fields whose header value is
            // saturated, in order.
            if (size32 == 0xFFFFFFFF)
                m.size = Get64(d);
            else if (packed32 == 0xFFFFFFFF)
                m.packedSize = Get64(d);
        } else if (id == 0x000D && size >= 12 && size <= 256) {
            m.owner = Get16(d + 8);
            m.group = Get16(d + 10);
        } else if (id == 0x7875 && size <= 256 && size >= 3 && d[0] == 1) {
            size_t k = 1;
            const size_t uidSize = d[k++];
            if (k + uidSize < size) {
                if (uidSize < 5) {
                    uint32_t v = 0;
                    for (size_t i = 0; i < uidSize; ++i)
                        v |= uint32_t(d[k + i]) << (8 * i);
                    m.owner = v;
                }
                k += uidSize;
                const size_t gidSize = d[k++];
                if (k + gidSize <= size && gidSize < 5) {
                    uint32_t v = 0;
                    for (size_t i = 0; i < gidSize; ++i)
                        v |= uint32_t(d[k + i]) << (8 * i);
                    m.group = v;
                }
            }
        } else if (id == 0x5455 && size >= 5 && (d[0] & 1)) {
            // Extended timestamp: the modification time in UTC, exact to
            // the second, where the DOS time is local and even.
            m.mtimeSec = int32_t(Get32(d + 1));
        } else if (id == 0x7075 && size >= 5 && d[0] == 1) {
            // Unicode path: valid only while the stored name is the one it
            // was written for.
            const uint32_t crc = Get32(d + 1);
            const uLong actual =
                crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(storedName.data()),
                      uInt(storedName.size()));
            if (actual == crc && size > 5) {
                CArchiveNameDecoder::DecodeUtf8(reinterpret_cast<const char*>(d + 5), size - 5,
                                                unicodeName);
                result.unicodePath = true;
            }
        }
        at += 4 + size;
    }
}

// A symbolic link's target is its data: read for stored and deflated links
// of a sensible length.
void ReadLinkTarget(CArchiveReadContext& c, uint64_t localPos, uint16_t method, TArchiveMember& m) {
    constexpr size_t kMaxTarget = 4096;
    m.hasLink = true;
    unsigned char local[30];
    if (m.packedSize > kMaxTarget || m.size > kMaxTarget) return;
    if (!c.ReadAt(localPos, local, sizeof local) || !Is(local, kLocal)) return;
    const uint64_t data = localPos + 30 + Get16(local + 26) + Get16(local + 28);
    std::string packed(size_t(m.packedSize), '\0');
    if (!c.ReadAt(data, packed.data(), packed.size())) return;
    std::string target;
    if (method == 0) {
        target = packed;
    } else if (method == 8) {
        target.resize(size_t(m.size));
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return;
        z.next_in = reinterpret_cast<Bytef*>(packed.data());
        z.avail_in = uInt(packed.size());
        z.next_out = reinterpret_cast<Bytef*>(target.data());
        z.avail_out = uInt(target.size());
        const int status = inflate(&z, Z_FINISH);
        const size_t produced = target.size() - z.avail_out;
        inflateEnd(&z);
        if (status != Z_STREAM_END) return;
        target.resize(produced);
    } else {
        return;
    }
    c.names.Decode(target.data(), target.size(), m.linkTarget);
}

} // namespace

ArchiveReadResult ReadZipArchive(CArchiveReadContext& c) {
    unsigned char head[8];
    if (!c.ReadAt(0, head, 8)) return ArchiveReadResult::Rejected;
    uint64_t stub = 0;
    if (!Is(head, kLocal) && !Is(head, kEnd) && !Is(head + 4, kLocal)) {
        if (head[0] != 'M' || head[1] != 'Z') return ArchiveReadResult::Rejected;
        stub = FindStub(c);
        if (stub == 0) return ArchiveReadResult::Rejected;
    }

    if (c.fileSize < 4) return c.Fail("Central directory not found in");
    // The tail holds the end record; one read instead of 65 535 seeks.
    const uint64_t lastStart = c.fileSize - 4;
    const uint64_t tailStart = lastStart >= kMaxComment - 1 ? lastStart - (kMaxComment - 1) : 0;
    std::vector<unsigned char> tail(size_t(c.fileSize - tailStart));
    if (c.ReadSome(tailStart, tail.data(), tail.size()) != tail.size())
        return c.Fail("Central directory not found in");
    uint64_t endPos = 0;
    bool found = false;
    for (uint64_t p = lastStart + 1; p-- > tailStart;) {
        if (Is(&tail[size_t(p - tailStart)], kEnd)) {
            endPos = p;
            found = true;
            break;
        }
    }
    if (!found) return c.Fail("Central directory not found in");

    unsigned char eocd[22];
    if (!c.ReadAt(endPos, eocd, sizeof eocd)) return c.Fail("ZIP corrupt, cannot read file list");
    uint64_t dirOffset = Get32(eocd + 16);
    uint64_t limit = endPos;
    // The ZIP64 records end the directory whenever they are there: an
    // archive of more than 65 535 members has them even when the 32-bit
    // offset still fits.
    if (endPos >= 20) {
        unsigned char locator[20];
        unsigned char record[56];
        if (c.ReadAt(endPos - 20, locator, sizeof locator) && Is(locator, kLocator64)) {
            const uint64_t recordPos = Get64(locator + 8);
            if (recordPos < endPos && c.ReadAt(recordPos, record, sizeof record) &&
                Is(record, kEnd64)) {
                if (dirOffset == 0xFFFFFFFF) dirOffset = Get64(record + 48);
                limit = recordPos;
            }
        }
    }
    if (dirOffset >= c.fileSize) return c.Fail("ZIP corrupt, nonsense header read");
    if (dirOffset >= limit) return ArchiveReadResult::Accepted;

    TArchiveMember& m = c.member;
    std::string name;
    std::vector<unsigned char> extra;
    std::wstring unicodeName;
    uint64_t pos = dirOffset;
    bool first = true;
    bool stubApplied = false;
    while (pos < limit) {
        unsigned char h[46];
        if (!c.ReadAt(pos, h, sizeof h)) break;
        if (!Is(h, kCentral)) {
            if (first && stub != 0 && c.ReadAt(pos + stub, h, sizeof h) && Is(h, kCentral)) {
                // Offsets count from the start of the ZIP data, not of the file.
                pos += stub;
                limit = endPos;
                stubApplied = true;
            } else if (first && stub != 0) {
                return ArchiveReadResult::Rejected;
            } else if (Is(h, kEnd) || Is(h, kEnd64)) {
                break;
            } else {
                return c.Fail("ZIP corrupt, bad central directory");
            }
        }
        first = false;
        if ((c.store.Count() & 255) == 0 && c.Cancelled()) return ArchiveReadResult::Cancelled;
        const size_t nameLength = Get16(h + 28);
        const size_t extraLength = Get16(h + 30);
        const size_t commentLength = Get16(h + 32);
        if (nameLength > kMaxName) return c.Fail("ZIP corrupt, cannot read file list");
        name.resize(nameLength);
        if (!c.ReadAt(pos + 46, name.data(), nameLength))
            return c.Fail("ZIP corrupt, cannot read file list");
        extra.resize(extraLength);
        const size_t extraRead = c.ReadSome(pos + 46 + nameLength, extra.data(), extraLength);

        m.Reset();
        const uint16_t flags = Get16(h + 8);
        if (flags & kFlagUtf8)
            CArchiveNameDecoder::DecodeUtf8(name.data(), name.size(), m.name);
        else
            c.names.Decode(name.data(), name.size(), m.name);
        m.packedSize = Get32(h + 20);
        m.size = Get32(h + 24);
        m.mtimeSec = c.DosTime(Get16(h + 14), Get16(h + 12));
        if (h[5] == kUnixHost) m.mode = Get16(h + 40);
        TExtraResult result;
        ReadExtra(extra.data(), extraRead, Get32(h + 24), Get32(h + 20), name, m, unicodeName,
                  result);
        if (result.unicodePath) m.name = unicodeName;
        // A directory by its trailing "/" (or backslash, turned by the store).
        if (!m.name.empty() && (m.name.back() == L'/' || m.name.back() == L'\\'))
            m.attributes |= kArchiveAttrDirectory;
        if ((m.mode & 0xF000) == 0xA000)
            ReadLinkTarget(c, Get32(h + 42) + (stubApplied ? stub : 0), Get16(h + 10), m);
        c.store.Add(m);
        pos += 46 + nameLength + extraLength + commentLength;
    }
    return ArchiveReadResult::Accepted;
}
