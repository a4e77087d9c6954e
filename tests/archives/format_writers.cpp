/*
 * Builds archive images in memory as byte strings, field by field through the little-endian
 * Put16/Put32/Put64 appenders. Members are always stored, so each one's packed and unpacked sizes
 * both equal its data length. Checksums come from zlib's CRC-32: ZIP uses it whole, RAR headers
 * and the LHA CRC field take its low 16 bits, and ACE uses the register before the final
 * inversion. Callers assemble TAR images from TarMember, TarExtension and PaxRecord pieces and end
 * them with TarEnd; each other format comes back whole from one call.
 */
#include "format_writers.h"

#include <cstdio>
#include <cstring>
#include <zlib.h>

// Lowest byte first; bits above the low 16 are dropped, so 0x12345 appends 0x45 then 0x23.
void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
// Low 32-bit half first, then the high half, giving eight little-endian bytes.
void Put64(std::string& s, uint64_t v) {
    Put32(s, uint32_t(v));
    Put32(s, uint32_t(v >> 32));
}
// Years since 1980 go in bits 9-15, the month in 5-8 and the day in 0-4: 2012-05-06 gives 32<<9 |
// 5<<5 | 6 = 16550.
uint16_t DosDate(int year, int month, int day) {
    return uint16_t((year - 1980) << 9 | month << 5 | day);
}
// Hours go in bits 11-15 and minutes in 5-10; seconds are halved into 0-4, so odd seconds round
// down and 57 stores 28.
uint16_t DosTime(int hour, int minute, int second) {
    return uint16_t(hour << 11 | minute << 5 | second / 2);
}

static uint32_t Crc32(const std::string& s) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// --- TAR -------------------------------------------------------------------

static void Octal(char* field, size_t size, uint64_t value) {
    // Writes size-1 zero-padded octal digits and leaves the field's last byte as the NUL already
    // in the header; mode 0644 in an 8-byte field becomes "0000644". Only the first size-1
    // characters are copied, so the value must fit in that many digits.
    char text[32];
    std::snprintf(text, sizeof text, "%0*llo", int(size - 1), (unsigned long long)value);
    std::memcpy(field, text, size - 1);
}

std::string TarHeader(const TTarMember& m) {
    // Starting all zero makes unused fields and the terminators of short names, links and prefixes
    // NUL; longer names are cut at 100 bytes.
    char h[512] = {};
    std::memcpy(h, m.name.data(), std::min<size_t>(m.name.size(), 100));
    Octal(h + 100, 8, m.mode);
    Octal(h + 108, 8, m.uid);
    Octal(h + 116, 8, m.gid);
    // Base-256 form: 0x80 in the first byte of the 12-byte size field, then the size big-endian
    // ending at byte 135; 700 bytes puts 0x02 at 134 and 0xBC at 135.
    if (m.base256Size) {
        const uint64_t size = m.data.size();
        h[124] = char(0x80);
        for (int i = 0; i < 8; ++i)
            h[135 - i] = char((size >> (8 * i)) & 0xFF);
    } else {
        Octal(h + 124, 12, m.data.size());
    }
    Octal(h + 136, 12, uint64_t(m.mtime));
    h[156] = m.type;
    std::memcpy(h + 157, m.link.data(), std::min<size_t>(m.link.size(), 100));
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    std::memcpy(h + 345, m.prefix.data(), std::min<size_t>(m.prefix.size(), 155));
    // The checksum is the byte sum of the header with its own eight bytes counted as spaces, so
    // they are blanked before summing.
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : std::string(h, 512))
        sum += c;
    // Six octal digits, then the NUL that snprintf writes at 154, then a space at 155.
    std::snprintf(h + 148, 8, "%06o", sum);
    h[155] = ' ';
    return std::string(h, 512);
}

std::string TarMember(const TTarMember& m) {
    std::string out = TarHeader(m) + m.data;
    // Pads the data with NULs to the next 512-byte boundary: a 700-byte member takes 512 + 1024 =
    // 1536 bytes.
    out.resize((out.size() + 511) / 512 * 512, '\0');
    return out;
}

// A header-only record, such as a GNU long name ('L') or a pax extension ('x'), whose content
// travels as member data.
std::string TarExtension(char type, const std::string& data, const std::string& name) {
    TTarMember m;
    m.name = name;
    m.type = type;
    m.data = data;
    return TarMember(m);
}

std::string PaxRecord(const std::string& key, const std::string& value) {
    const std::string body = " " + key + "=" + value + "\n";
    // A record's length counts its own decimal digits, so the guess grows until digits plus body
    // equal it. " path=a\n" is 8 bytes and the guess 9 has one digit, giving "9 path=a\n"; a
    // 98-byte body skips 99 and 100 and settles on 101.
    size_t length = body.size() + 1;
    while (std::to_string(length).size() + body.size() != length)
        ++length;
    return std::to_string(length) + body;
}

std::string TarEnd() {
    return std::string(1024, '\0');
}

// --- ZIP -------------------------------------------------------------------

std::string ZipExtraBlock(uint16_t id, const std::string& data) {
    std::string s;
    Put16(s, id);
    Put16(s, uint32_t(data.size()));
    return s + data;
}

std::string ZipArchive(const std::vector<TZipMember>& members, const TZipOptions& o) {
    std::string zip;
    std::vector<uint32_t> offsets;
    // By default offsets are absolute in the file, counting the stub; with offsetsFromZipData they
    // start after the stub.
    const uint32_t base = o.offsetsFromZipData ? 0 : uint32_t(o.stub.size());
    for (const TZipMember& m : members) {
        offsets.push_back(base + uint32_t(zip.size()));
        // Local header: version 10, method 0 (stored), and no extra field; the extra block goes
        // only into the central directory.
        zip += "PK\3\4";
        Put16(zip, 10);
        Put16(zip, m.flags);
        Put16(zip, 0);
        Put16(zip, m.time);
        Put16(zip, m.date);
        Put32(zip, Crc32(m.data));
        Put32(zip, uint32_t(m.data.size()));
        Put32(zip, uint32_t(m.data.size()));
        Put16(zip, uint32_t(m.name.size()));
        Put16(zip, 0);
        zip += m.name + m.data;
    }
    const uint32_t dirOffset = base + uint32_t(zip.size());
    std::string dir;
    for (size_t i = 0; i < members.size(); ++i) {
        const TZipMember& m = members[i];
        dir += "PK\1\2";
        // Version made by is 30, with the host system in the high byte.
        dir += char(30);
        dir += char(m.host);
        Put16(dir, 10);
        Put16(dir, m.flags);
        Put16(dir, 0);
        Put16(dir, m.time);
        Put16(dir, m.date);
        Put32(dir, Crc32(m.data));
        Put32(dir, uint32_t(m.data.size()));
        Put32(dir, uint32_t(m.data.size()));
        Put16(dir, uint32_t(m.name.size()));
        Put16(dir, uint32_t(m.extra.size()));
        Put16(dir, 0);
        Put16(dir, 0);
        Put16(dir, 0);
        // For Unix hosts the mode goes in the upper 16 bits of the external attributes (0100644
        // becomes 0x81A40000); other hosts get zero.
        Put32(dir, m.host == 3 ? m.mode << 16 : 0);
        Put32(dir, offsets[i]);
        dir += m.name + m.extra;
    }
    std::string tail;
    if (o.zip64) {
        // The locator points at the ZIP64 record by its absolute position, stub included, whatever
        // offsetsFromZipData says.
        const uint64_t recordPos = o.stub.size() + zip.size() + dir.size();
        tail += "PK\6\6";
        // 44 is the record's size after this field: the 56-byte fixed record less its signature
        // and size field.
        Put64(tail, 44);
        Put16(tail, 45);
        Put16(tail, 45);
        Put32(tail, 0);
        Put32(tail, 0);
        Put64(tail, members.size());
        Put64(tail, members.size());
        Put64(tail, dir.size());
        Put64(tail, dirOffset);
        tail += "PK\6\7";
        Put32(tail, 0);
        Put64(tail, recordPos);
        Put32(tail, 1);
    }
    tail += "PK\5\6";
    Put16(tail, 0);
    Put16(tail, 0);
    // The counts keep only their low 16 bits, so 100000 members are recorded as 34464.
    Put16(tail, uint32_t(members.size()));
    Put16(tail, uint32_t(members.size()));
    Put32(tail, uint32_t(dir.size()));
    // With zip64 and saturated, the offset 0xFFFFFFFF sends readers to the ZIP64 record for the
    // real value.
    Put32(tail, o.zip64 && o.saturated ? 0xFFFFFFFFu : dirOffset);
    Put16(tail, uint32_t(o.comment.size()));
    return o.stub + zip + dir + tail + o.comment;
}

// --- RAR -------------------------------------------------------------------

static std::string RarBlock(uint8_t type, uint16_t flags, const std::string& body,
                            const std::string& data = "") {
    // The header size counts the 7 fixed bytes plus the body but not the trailing data; the CRC
    // covers everything after itself.
    std::string h;
    h += char(type);
    Put16(h, flags);
    Put16(h, uint32_t(body.size() + 7));
    h += body;
    std::string out;
    Put16(out, Crc32(h) & 0xFFFF);
    return out + h + data;
}

std::string RarArchive(const std::vector<TRarMember>& members, const std::string& stub) {
    // The 7-byte signature follows any stub; the main header's 6-byte zero body makes its size
    // field read 13.
    std::string out = stub + std::string("Rar!\x1A\x07\x00", 7);
    out += RarBlock(0x73, 0, std::string(6, '\0'));
    for (const TRarMember& m : members) {
        std::string body;
        std::string name = m.name;
        // A Unicode name is the byte name, a NUL, then the encoded part, and the name size covers
        // all three.
        if (m.unicodeFlag) name += std::string(1, '\0') + m.unicode;
        Put32(body, uint32_t(m.data.size()));
        Put32(body, uint32_t(m.data.size()));
        body += char(m.host);
        Put32(body, Crc32(m.data));
        Put16(body, m.time);
        Put16(body, m.date);
        body += char(20);   // version needed
        body += char(0x30); // stored
        Put16(body, uint32_t(name.size()));
        Put32(body, m.attributes);
        body += name;
        // 0x8000 is set on every file block; 0x200 marks a Unicode name and 0xE0 a directory.
        uint16_t flags = 0x8000;
        if (m.unicodeFlag) flags |= 0x200;
        if (m.directory) flags |= 0xE0;
        out += RarBlock(0x74, flags, body, m.data);
    }
    out += RarBlock(0x7B, 0x4000, "");
    return out;
}

std::string RarEncodeWithCorrection(const std::wstring& name, std::string& byteName) {
    // The high byte comes from the first character, so the name must not be empty.
    const unsigned high = unsigned(name[0]) >> 8;
    // The byte name holds the low bytes less one; the correction adds it back.
    byteName.clear();
    for (wchar_t c : name)
        byteName += char((unsigned(c) & 0xFF) - 1);
    std::string enc;
    enc += char(high);
    size_t left = name.size();
    while (left >= 2) {
        // A run covers 2 to 129 characters because its length less 2 must fit in seven bits. 0x80
        // in the length byte calls for a correction byte, here 1.
        const size_t run = std::min<size_t>(left, 0x7F + 2);
        enc += char(0xC0); // one run (kind 3), then filler bits
        enc += char(0x80 | (run - 2));
        enc += char(1);
        left -= run;
        if (left == 1) break;
    }
    // One leftover character uses kind 1. A 3-character name gives C0 81 01; a 130-character name
    // gives C0 FF 01, then 40 and the last low byte.
    if (left == 1) {
        enc += char(0x40); // kind 1: high byte times 256 plus the byte
        enc += char(unsigned(name.back()) & 0xFF);
    }
    return enc;
}

// Each 0xAA flag byte holds four kind-2 slots, one per following two-byte character: 5 characters
// give 00, AA, 8 bytes, AA, 2 bytes, 12 bytes in all.
std::string RarEncodeTwoBytes(const std::wstring& name) {
    std::string enc;
    enc += char(0);
    for (size_t i = 0; i < name.size(); i += 4) {
        enc += char(0xAA); // four kind-2 characters
        for (size_t k = i; k < i + 4 && k < name.size(); ++k)
            Put16(enc, uint32_t(name[k]));
    }
    return enc;
}

// --- ACE -------------------------------------------------------------------

// ACE keeps the CRC-32 register without the final inversion.
static uint32_t AceCrc(const std::string& s) {
    return ~Crc32(s);
}

static std::string AceBlock(const std::string& body) {
    // The size field counts only the body, not the member data appended after the block.
    std::string out;
    Put16(out, AceCrc(body) & 0xFFFF);
    Put16(out, uint32_t(body.size()));
    return out + body;
}

std::string AceArchive(const std::vector<TAceMember>& members, const std::string& stub) {
    std::string main;
    main += char(0); // main header
    Put16(main, 0);  // flags
    main += "**ACE**";
    main += char(10); // version to extract
    main += char(10); // version that created
    main += char(0);  // host: MS-DOS
    main += char(0);  // volume
    Put32(main, 0);   // creation time
    main += std::string(8, '\0');
    main += char(0); // no AV string
    Put16(main, 0);  // no comment
    std::string out = stub + AceBlock(main);
    for (const TAceMember& m : members) {
        std::string body;
        // File header type 1 with flag 1, so a packed size follows the flags.
        body += char(1);
        Put16(body, 1); // ADDSIZE
        Put32(body, uint32_t(m.data.size()));
        Put32(body, uint32_t(m.data.size()));
        Put16(body, m.time);
        Put16(body, m.date);
        Put32(body, m.attributes);
        Put32(body, AceCrc(m.data));
        Put32(body, 0); // stored
        Put16(body, 0);
        Put16(body, uint32_t(m.name.size()));
        body += m.name;
        out += AceBlock(body) + m.data;
    }
    return out;
}

// --- HA --------------------------------------------------------------------

std::string HaArchive(const std::vector<THaMember>& members) {
    // "HA" and a 16-bit member count, then each header directly followed by its stored data.
    std::string out = "HA";
    Put16(out, uint32_t(members.size()));
    for (const THaMember& m : members) {
        // Version 2 in the high nibble and the method in the low, so a directory's byte is 0x2E.
        out += char(m.directory ? 0x20 | 14 : 0x20); // version 2, method 0 or 14
        Put32(out, uint32_t(m.data.size()));
        Put32(out, uint32_t(m.data.size()));
        Put32(out, Crc32(m.data));
        Put16(out, m.time);
        Put16(out, m.date);
        // "a/b" becomes a, 0xFF, b, 0xFF; an empty path stays empty before its NUL.
        std::string path = m.path;
        for (char& c : path)
            if (c == '/') c = char(0xFF);
        if (!path.empty()) path += char(0xFF);
        out += path + std::string(1, '\0') + m.name + std::string(1, '\0');
        out += char(2); // machine-specific: two bytes
        out += "\x01\x20";
        out += m.data;
    }
    return out;
}

// --- LHA -------------------------------------------------------------------

std::string LhaArchive(const std::vector<TLhaMember>& members, const std::string& stub) {
    std::string out = stub;
    for (const TLhaMember& m : members) {
        std::string ext;
        // Type 0x02, the directory name, then a zero next-header size that ends the chain.
        if (m.level == 1 && !m.directoryExt.empty()) {
            std::string block;
            block += char(0x02);
            block += m.directoryExt;
            Put16(block, 0);
            std::string sized;
            ext = block;
        }
        std::string h;
        h += "-lh0-";
        // The packed size counts the extended header too, since level 1 puts it before the data.
        Put32(h, uint32_t(m.data.size() + ext.size()));
        Put32(h, uint32_t(m.data.size()));
        Put16(h, m.time);
        Put16(h, m.date);
        h += char(0x20);
        h += char(m.level);
        // The name length is one byte, so names over 255 bytes do not fit.
        h += char(m.name.size());
        h += m.name;
        Put16(h, uint32_t(Crc32(m.data) & 0xFFFF));
        // Level 1 adds the OS byte 'U' and the size of the first extended header, 0 when there is
        // none.
        if (m.level == 1) {
            h += 'U';
            Put16(h, uint32_t(ext.size()));
        }
        // The size byte and the checksum cover the header from the method on, not the two bytes in
        // front: level 0 with a 10-byte name is 22 + 10 = 32 bytes.
        unsigned sum = 0;
        for (unsigned char c : h)
            sum += c;
        std::string full;
        full += char(h.size());
        full += char(sum & 0xFF);
        out += full + h + ext + m.data;
    }
    // A zero header size ends the archive.
    out += char(0);
    return out;
}
