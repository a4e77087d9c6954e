// ZIP headers no archiver here writes on demand: comments, stubs, ZIP64
// records, extra blocks, flagged names, and the damaged forms with their
// messages.
#include "archive_test_support.h"
#include "format_writers.h"

#include "foundation/options.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

const uint16_t kDate = DosDate(2013, 11, 24);
const uint16_t kTime = DosTime(10, 20, 30);

TZipMember File(const std::string& name, const std::string& data = "data") {
    TZipMember m;
    m.name = name;
    m.data = data;
    m.date = kDate;
    m.time = kTime;
    return m;
}

class ZipReader : public ::testing::Test {
protected:
    std::vector<TListed> List(const std::string& bytes, int* type = nullptr) {
        WriteBytes(m_dir / "t.zip", bytes);
        return ListOurs(m_dir / "t.zip", type);
    }
    std::string Message(const std::string& bytes) {
        WriteBytes(m_dir / "t.zip", bytes);
        CArchive archive;
        EXPECT_EQ(archive.OpenArchive(Westring((m_dir / "t.zip").c_str())), kArchiveNone);
        EXPECT_EQ(archive.Entries().Count(), 0);
        return archive.ErrorMessage().Text();
    }
    TTempDir m_dir;
};

} // namespace

TEST_F(ZipReader, FindsTheDirectory) {
    const std::vector<TZipMember> two = {File("a.txt"), File("dir/b.txt", "bbbbbb")};
    struct TCase {
        const char* what;
        TZipOptions options;
        size_t count;
    } cases[] = {
        {"plain", {}, 2},
        {"20000-byte comment", {"", false, std::string(20000, 'c'), false}, 2},
        {"stub, offsets from the file", {"MZ" + std::string(5000, 's'), false, "", false}, 2},
        {"stub, offsets from the ZIP data", {"MZ" + std::string(5000, 's'), true, "", false}, 2},
        {"ZIP64 records", {"", false, "", true}, 2},
        // As written for more than 65 535 members: the records sit between
        // the directory and the end record while the offset still fits.
        {"ZIP64 records, 32-bit offset", {"", false, "", true, false}, 2},
        {"ZIP64 behind a stub", {"MZ" + std::string(300, 's'), false, "", true}, 2},
    };
    for (const TCase& c : cases) {
        int type = -2;
        const auto listed = ByName(List(ZipArchive(two, c.options), &type));
        EXPECT_EQ(type, kArchiveZip) << c.what;
        ASSERT_EQ(listed.size(), c.count) << c.what;
        EXPECT_EQ(listed[0].name, "a.txt") << c.what;
        EXPECT_EQ(listed[1].name, "dir/b.txt") << c.what;
        EXPECT_EQ(listed[1].size, 6u) << c.what;
    }
    // Only the end record: an empty archive.
    int type = -2;
    EXPECT_TRUE(List(ZipArchive({}), &type).empty());
    EXPECT_EQ(type, kArchiveZip);
    // A spanning marker in front of the first local header.
    TZipOptions spanned;
    spanned.stub = "PK\x07\x08";
    EXPECT_EQ(List(ZipArchive({File("s")}, spanned)).size(), 1u);
}

TEST_F(ZipReader, MembersAndExtraBlocks) {
    TZipMember unixFile = File("bin\\tool", "#!/bin/sh\n");
    unixFile.mode = 0100755;
    std::string ids;
    ids += '\1';
    ids += '\4';
    Put32(ids, 1234567);
    ids += '\2';
    Put16(ids, 42);
    unixFile.extra = ZipExtraBlock(0x7875, ids);
    TZipMember oldUnix = File("old");
    std::string unixBlock(8, '\0');
    Put16(unixBlock, 501);
    Put16(unixBlock, 20);
    oldUnix.extra = ZipExtraBlock(0x000D, unixBlock);
    TZipMember big = File("big.iso");
    std::string sizes;
    Put64(sizes, 5000000000ull);
    Put64(sizes, 4900000000ull);
    big.extra = ZipExtraBlock(0xCAFE, "skipped") + ZipExtraBlock(0x0001, sizes);
    TZipMember dosDir = File("Folder\\Sub\\", "");
    dosDir.host = 0;
    TZipMember utc = File("stamped");
    std::string stamp = "\1";
    Put32(stamp, 1385288430);
    utc.extra = ZipExtraBlock(0x5455, stamp);
    const auto listed = ByName(List(ZipArchive({unixFile, oldUnix, big, dosDir, utc})));
    ASSERT_EQ(listed.size(), 5u) << Describe(listed);
    EXPECT_EQ(listed[0].name, "Folder/Sub");
    EXPECT_TRUE(listed[0].directory);
    EXPECT_EQ(listed[0].mode, ""); // no Unix host, no mode
    EXPECT_EQ(listed[1].name, "big.iso");
    EXPECT_EQ(listed[1].size, 5000000000ull);
    EXPECT_EQ(listed[2].name, "bin/tool");
    EXPECT_EQ(listed[2].mode, "-rwxr-xr-x");
    EXPECT_EQ(listed[2].uid, 1234567);
    EXPECT_EQ(listed[2].gid, 42);
    EXPECT_EQ(listed[3].name, "old");
    EXPECT_EQ(listed[3].uid, 501);
    EXPECT_EQ(listed[3].gid, 20);
    EXPECT_EQ(listed[4].mtime, 1385288430);
    // The DOS time, in local time (UTC here).
    EXPECT_EQ(listed[3].mtime, 1385288430);
}

// Names: flagged UTF-8 whatever the code page; the Unicode path block only
// while its CRC matches the stored name.
TEST_F(ZipReader, NameEncodings) {
    const int saved = Options().CodePage;
    Options().CodePage = 437;
    TZipMember flagged = File("Gr\xC3\xBC\xC3\x9F"
                              "e");
    flagged.flags = 0x800;
    TZipMember cp437 = File("Gr\x81\xE1"
                            "e2");
    TZipMember withPath = File("plain-name");
    auto unicodeBlock = [](const std::string& stored, const std::string& utf8) {
        std::string data = "\1";
        Put32(data, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(stored.data()),
                                   uInt(stored.size()))));
        return ZipExtraBlock(0x7075, data + utf8);
    };
    withPath.extra = unicodeBlock("plain-name", "\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C");
    TZipMember stale = File("stale-name");
    stale.extra = unicodeBlock("other-name", "ignored");
    const auto listed = ByName(List(ZipArchive({flagged, cp437, withPath, stale})));
    Options().CodePage = saved;
    ASSERT_EQ(listed.size(), 4u) << Describe(listed);
    EXPECT_EQ(listed[0].name, "Grüße");
    EXPECT_EQ(listed[1].name, "Grüße2");
    EXPECT_EQ(listed[2].name, "stale-name");
    EXPECT_EQ(listed[3].name, "путь");
}

TEST_F(ZipReader, DamageAndMessages) {
    const std::string good = ZipArchive({File("a"), File("b")});
    const size_t dir = good.find("PK\1\2");
    const size_t end = good.find("PK\5\6");
    auto withDirOffset = [&](uint32_t offset) {
        std::string z = good;
        std::string v;
        Put32(v, offset);
        z.replace(end + 16, 4, v);
        return z;
    };
    std::string badRecord = good;
    badRecord.replace(good.find("PK\1\2", dir + 4), 4, "PK\x09\x09");
    std::string longName = good;
    longName[dir + 28] = char(0xFF);
    longName[dir + 29] = char(0x7F);
    std::string cutName = ZipArchive({File(std::string(300, 'n'))});
    cutName[cutName.find("PK\1\2") + 28] = char(0xF0);
    cutName[cutName.find("PK\1\2") + 29] = char(0x1F); // 8176 bytes, past the end
    struct TCase {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no end record", "PK\3\4" + std::string(100, 'x'), "Central directory not found in"},
        {"end record cut", good.substr(0, end + 10), "ZIP corrupt, cannot read file list"},
        {"offset past the file", withDirOffset(0x7FFFFFF0), "ZIP corrupt, nonsense header read"},
        {"record of no kind", badRecord, "ZIP corrupt, bad central directory"},
        {"name over 8191 bytes", longName, "ZIP corrupt, cannot read file list"},
        {"name past the end", cutName, "ZIP corrupt, cannot read file list"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Message(c.bytes), c.message) << c.what;

    // A directory that points at the end record itself is empty.
    EXPECT_TRUE(List(withDirOffset(uint32_t(end))).empty());
    // One that starts inside the local data and finds no header there:
    // the stub retry does not apply, so the records are bad.
    EXPECT_EQ(Message(withDirOffset(2)), "ZIP corrupt, bad central directory");
    // Not a ZIP at all, silently: a stub without a local header in reach.
    WriteBytes(m_dir / "t.exe", "MZ" + std::string(200000, 'z'));
    CArchive archive;
    EXPECT_EQ(archive.OpenArchive(Westring((m_dir / "t.exe").c_str())), kArchiveNone);
    EXPECT_TRUE(archive.ErrorMessage().IsEmpty());
}
