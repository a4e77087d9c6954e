// TAR: ustar headers with the name prefix, GNU long names and link names
// ("L", "K"), pax records ("x") with fractional times, links and packed
// sizes. The stream below is either the plain file (skipping data is a seek)
// or a decompression filter; the reader never knows which.
#include "archives/tar_reader.h"

#include "archives/tar_block_reader.h"

#include <string>

namespace {

constexpr size_t kBlock = CTarBlockReader::kBlock;
// Longest extension data kept (long names, pax records); the rest is skipped.
constexpr uint64_t kMaxExtension = 1 << 20;

// Numeric field: base-256 when the top bit of the first byte is set, else
// octal digits (others skipped) up to a NUL. False when the value does not
// fit 63 bits.
bool Number(const unsigned char* field, size_t size, uint64_t& value) {
    value = 0;
    if (field[0] & 0x80) {
        for (size_t i = 0; i < size; ++i) {
            const unsigned byte = i == 0 ? field[0] & 0x7F : field[i];
            // Checked before shifting: any of the top 8 bits set means the next 8-bit shift would
            // go past 63 bits.
            if (value >> 55) return false;
            value = value << 8 | byte;
        }
        return true;
    }
    for (size_t i = 0; i < size && field[i] != 0; ++i) {
        if (field[i] < '0' || field[i] > '7') continue;
        // Same guard for the 3-bit shift of an octal digit.
        if (value >> 60) return false;
        value = value << 3 | uint64_t(field[i] - '0');
    }
    return true;
}

uint64_t NumberOr0(const unsigned char* field, size_t size) {
    uint64_t value = 0;
    return Number(field, size, value) ? value : 0;
}

// The stored sum covers all header bytes with the 8-byte checksum field counted as spaces; 256 is
// those eight spaces (8 × 32). An all-zero block gives 256 against 0, so it never matches.
bool ChecksumMatches(const unsigned char* block) {
    uint64_t stored = 0;
    if (!Number(block + 148, 8, stored)) return false;
    uint64_t sum = 256;
    for (size_t i = 0; i < kBlock; ++i)
        if (i < 148 || i >= 156) sum += block[i];
    return sum == stored;
}

// Stops at the first NUL or at size, so a field that fills its whole width without a NUL is still
// bounded.
std::string Field(const unsigned char* p, size_t size) {
    size_t n = 0;
    while (n < size && p[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

struct TPax {
    bool hasPath = false, hasLink = false, hasSize = false, hasTime = false;
    bool hasUid = false, hasGid = false;
    std::string path, link;
    uint64_t size = 0, uid = 0, gid = 0;
    int64_t sec = 0;
    uint32_t nsec = 0;
    // Resets every field, so pax values apply only to the member that follows them.
    void Clear() { *this = TPax(); }
};

bool ParseDecimal(const std::string& text, uint64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (char ch : text) {
        // The limit is checked before multiplying, so value never wraps.
        if (ch < '0' || ch > '9' || value > (UINT64_MAX - 9) / 10) return false;
        value = value * 10 + uint64_t(ch - '0');
    }
    return true;
}

// "mtime" value: seconds, optional "." and a fraction padded to nanoseconds.
bool ParseTime(const std::string& text, int64_t& sec, uint32_t& nsec) {
    const bool negative = !text.empty() && text[0] == '-';
    const size_t dot = text.find('.');
    uint64_t whole = 0;
    // Parses the digits before the dot, after any minus. An empty whole part, as in ".5", fails.
    if (!ParseDecimal(text.substr(negative ? 1 : 0, dot == std::string::npos
                                                        ? std::string::npos
                                                        : dot - (negative ? 1 : 0)),
                      whole) ||
        whole > uint64_t(INT64_MAX))
        return false;
    uint32_t fraction = 0;
    if (dot != std::string::npos) {
        int digits = 0;
        // Only the first 9 fraction digits count: "1.25" gives 25, then padded to 250000000.
        for (size_t i = dot + 1; i < text.size() && digits < 9; ++i, ++digits) {
            if (text[i] < '0' || text[i] > '9') return false;
            fraction = fraction * 10 + uint32_t(text[i] - '0');
        }
        for (; digits < 9; ++digits)
            fraction *= 10;
    }
    sec = negative ? -int64_t(whole) : int64_t(whole);
    nsec = fraction;
    if (negative && fraction) { // -1.5 is 2 seconds back plus half a second
        sec -= 1;
        nsec = 1000000000u - fraction;
    }
    return true;
}

// Records "LEN keyword=value\n"; one whose length does not match is ignored,
// and parsing stops at the first that cannot be framed.
void ParsePax(const std::string& data, TPax& pax) {
    size_t at = 0;
    while (at < data.size()) {
        const size_t space = data.find(' ', at);
        if (space == std::string::npos) break;
        uint64_t length = 0;
        if (!ParseDecimal(data.substr(at, space - at), length) || length == 0) break;
        // The length counts the whole record, including its own digits and the newline.
        if (length > data.size() - at) break;
        const std::string record = data.substr(at, size_t(length));
        const size_t keyStart = space - at + 1;
        at += size_t(length);
        // In "11 path=ab\n", keyStart is 3 and equals is 7. The value is record.substr(8, 11 - 7 -
        // 2), which is "ab", without the newline.
        if (record.back() != '\n' || keyStart >= record.size()) continue;
        const size_t equals = record.find('=', keyStart);
        if (equals == std::string::npos) continue;
        const std::string key = record.substr(keyStart, equals - keyStart);
        const std::string value = record.substr(equals + 1, record.size() - equals - 2);
        if (key == "path") {
            pax.path = value;
            pax.hasPath = true;
        } else if (key == "linkpath") {
            pax.link = value;
            pax.hasLink = true;
        } else if (key == "size") {
            // A later record with the same key overwrites the earlier one. A size, time, uid or
            // gid that fails to parse clears its has flag.
            pax.hasSize = ParseDecimal(value, pax.size) && pax.size <= uint64_t(INT64_MAX);
        } else if (key == "mtime") {
            pax.hasTime = ParseTime(value, pax.sec, pax.nsec);
        } else if (key == "uid") {
            pax.hasUid = ParseDecimal(value, pax.uid);
        } else if (key == "gid") {
            pax.hasGid = ParseDecimal(value, pax.gid);
        }
    }
}

// The data of an extension header: kept up to kMaxExtension bytes.
bool ReadExtension(CTarBlockReader& blocks, uint64_t size, std::string& data) {
    data.clear();
    // kMaxExtension is a multiple of 512, so keep ends on a block edge whenever the data was cut.
    const uint64_t keep = size < kMaxExtension ? size : kMaxExtension;
    uint64_t consumed = 0;
    while (consumed < keep) {
        const unsigned char* b = blocks.NextBlock();
        if (!b) return false;
        const uint64_t take = keep - consumed < kBlock ? keep - consumed : kBlock;
        data.append(reinterpret_cast<const char*>(b), size_t(take));
        // consumed grows by whole blocks. Size 1500 reads 3 blocks, consumed 1536, and nothing is
        // left to skip. Size 2 MiB keeps 1 MiB and skips the other 1 MiB.
        consumed += kBlock;
    }
    const uint64_t rounded = (size + kBlock - 1) / kBlock * kBlock;
    return rounded <= consumed || blocks.Skip(rounded - consumed);
}

// File-type bits for a header type, used when the mode field has none. Any unlisted type counts as
// a regular file.
uint32_t TypeBits(char type) {
    switch (type) {
    case '5':
        return 0040000;
    case '2':
        return 0120000;
    case '3':
        return 0020000;
    case '4':
        return 0060000;
    case '6':
        return 0010000;
    default:
        return 0100000;
    }
}

} // namespace

// The first block must pass the checksum, or the stream is not TAR. After that, a bad header, an
// unparsable size or a failed skip ends the listing, keeping the members found so far. 'x', 'L'
// and 'K' set values for the next real header only; 'g' is read and dropped.
ArchiveReadResult ReadTarStream(CArchiveReadContext& c, IStreamRead& stream, bool seekable) {
    CTarBlockReader blocks(stream, seekable, [&c] { return c.Cancelled(); });
    const unsigned char* block = blocks.NextBlock();
    if (!block || !ChecksumMatches(block)) return ArchiveReadResult::Rejected;
    int members = 0;
    TPax pax;
    std::string longName, longLink, data;
    bool hasLongName = false, hasLongLink = false;
    TArchiveMember& m = c.member;
    while (block) {
        // A header starting with a zero byte is taken as the end of the archive.
        if (block[0] == 0) break;
        // Cancellation is polled only once every 256 members.
        if ((members & 255) == 0 && c.Cancelled()) return ArchiveReadResult::Cancelled;
        // A damaged header ends the listing with what came before it.
        if (!ChecksumMatches(block)) break;
        const char type = char(block[156]);
        uint64_t size = 0;
        if (!Number(block + 124, 12, size)) break;
        if (type == 'x' || type == 'L' || type == 'K' || type == 'g') {
            if (!ReadExtension(blocks, size, data)) break;
            if (type == 'x') {
                ParsePax(data, pax);
            } else if (type == 'L') {
                longName = Field(reinterpret_cast<const unsigned char*>(data.data()), data.size());
                hasLongName = true;
            } else if (type == 'K') {
                longLink = Field(reinterpret_cast<const unsigned char*>(data.data()), data.size());
                hasLongLink = true;
            }
            block = blocks.NextBlock();
            continue;
        }
        std::string name;
        // A pax path wins over a GNU long name, which wins over the ustar prefix joined to the
        // name.
        if (pax.hasPath)
            name = pax.path;
        else if (hasLongName)
            name = longName;
        else {
            name = Field(block, 100);
            const std::string prefix = Field(block + 345, 155);
            if (!prefix.empty()) name = prefix + "/" + name;
        }
        const std::string link = pax.hasLink   ? pax.link
                                 : hasLongLink ? longLink
                                               : Field(block + 157, 100);
        if (pax.hasSize) size = pax.size;
        // This bound keeps the rounding below from overflowing.
        if (size > uint64_t(INT64_MAX) - 2 * kBlock) break;
        // packed counts the header block plus the data rounded up to whole blocks: size 0 gives
        // 512, size 1 gives 1024, and size 512 also gives 1024.
        const uint64_t packed = (size + kBlock + kBlock - 1) / kBlock * kBlock;

        m.Reset();
        c.names.Decode(name.data(), name.size(), m.name);
        m.size = size;
        m.packedSize = packed;
        if (pax.hasTime) {
            m.mtimeSec = pax.sec;
            m.mtimeNsec = pax.nsec;
        } else {
            m.mtimeSec = int64_t(NumberOr0(block + 136, 12));
        }
        m.mode = uint32_t(NumberOr0(block + 100, 8));
        // Type bits are added only when the stored mode has none.
        if ((m.mode & 0170000) == 0) m.mode |= TypeBits(type);
        // A trailing slash makes the member a directory, keeping only its permission bits.
        if (!m.name.empty() && m.name.back() == L'/') m.mode = (m.mode & 07777) | 0040000;
        m.owner = uint32_t(pax.hasUid ? pax.uid : NumberOr0(block + 108, 8));
        m.group = uint32_t(pax.hasGid ? pax.gid : NumberOr0(block + 116, 8));
        // The full type field: block devices and sockets share the bit 0x4000.
        if ((m.mode & 0170000) == 0040000) m.attributes |= kArchiveAttrDirectory;
        if (type == '2') {
            m.hasLink = true;
            c.names.Decode(link.data(), link.size(), m.linkTarget);
        }
        c.store.Add(m);
        ++members;
        pax.Clear();
        hasLongName = hasLongLink = false;
        // The header block is already consumed, so only the data is skipped.
        if (!blocks.Skip(packed - kBlock)) break;
        block = blocks.NextBlock();
    }
    // A cancel seen while skipping is reported even when members were found.
    if (blocks.Cancelled()) return ArchiveReadResult::Cancelled;
    return members > 0 ? ArchiveReadResult::Accepted : ArchiveReadResult::Rejected;
}

ArchiveReadResult ReadTarArchive(CArchiveReadContext& c) {
    // The stream reads from the file's current position, so it is put back at the start first; the
    // plain file is seekable.
    if (c.file.Seek(0) != 0) return ArchiveReadResult::Rejected;
    CRandomFileStreamRead source(&c.file);
    return ReadTarStream(c, source, true);
}
