// TAR headers: the prefix field, GNU long names and links, pax records,
// packed sizes, base-256 numbers, and damage in the middle of an archive.
#include "archive_test_support.h"
#include "format_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Builds a member description for the writers. In the tar type field '0' is a regular file, '2' a
// symbolic link and '5' a directory.
TTarMember Member(const std::string& name, const std::string& data = "", char type = '0') {
    TTarMember m;
    m.name = name;
    m.data = data;
    m.type = type;
    return m;
}

class TarReader : public ::testing::Test {
protected:
    // Lists the bytes with our reader through the file t.tar. The type is checked only when
    // something was listed, because a rejected archive shows up as an empty list (see the last
    // check of DamageKeepsWhatCameBefore).
    std::vector<TListed> List(const std::string& bytes) {
        WriteBytes(m_dir / "t.tar", bytes);
        int type = -2;
        auto listed = ListOurs(m_dir / "t.tar", &type);
        if (!listed.empty()) {
            EXPECT_EQ(type, kArchiveTar);
        }
        return listed;
    }
    TTempDir m_dir;
};

} // namespace

// Five members get their names from five places. A ustar prefix is joined to the name with "/". A
// GNU 'L' extension names the next header, and a pax 'x' record overrides path, mtime and size. A
// GNU 'K' extension gives the link target, and a directory typed '5' loses its trailing "/".
TEST_F(TarReader, NamesFromEveryPlace) {
    TTarMember prefixed = Member(std::string(60, 'n') + ".txt", "x");
    prefixed.prefix = std::string(86, 'p');
    // Longer than a block: the extension data spans several blocks.
    const std::string gnuName = "gnu/" + std::string(700, 'g');
    const std::string paxName = "pax/" + std::string(600, 'x') + "/ü.txt";
    TTarMember link = Member("link", "", '2');
    const std::string longTarget = std::string(130, 't');
    const std::string bytes =
        TarMember(prefixed) + TarExtension('L', gnuName + '\0', "././@LongLink") +
        TarMember(Member("short-gnu", "12345")) +
        TarExtension('x', PaxRecord("path", paxName) + PaxRecord("mtime", "1300000000.5") +
                              PaxRecord("size", "3")) +
        TarMember(Member("short-pax", "abc")) + TarExtension('K', longTarget + '\0') +
        TarMember(link) + TarMember(Member("d/", "", '5')) + TarEnd();
    std::map<std::string, TListed> byName;
    for (const TListed& l : List(bytes))
        byName[l.name] = l;
    ASSERT_EQ(byName.size(), 5u);
    EXPECT_TRUE(byName.count(std::string(86, 'p') + "/" + std::string(60, 'n') + ".txt"));
    // The data "12345" of short-gnu gives size 5 under the long name.
    EXPECT_EQ(byName[gnuName].size, 5u);
    // The pax mtime "1300000000.5" lists as the whole seconds 1300000000. The .5 shows up below as
    // 500000000 nanoseconds.
    EXPECT_EQ(byName[paxName].mtime, 1300000000);
    EXPECT_EQ(byName[paxName].size, 3u);
    EXPECT_TRUE(byName["link"].link);
    EXPECT_EQ(byName["link"].target, longTarget);
    EXPECT_TRUE(byName["d"].directory);

    CArchive archive;
    ASSERT_EQ(archive.OpenArchive(Westring((m_dir / "t.tar").c_str())), kArchiveTar);
    // The directory "pax/" followed by 600 x letters holds one entry, ü.txt.
    const auto pax = archive.EntriesIn(Westring(("pax/" + std::string(600, 'x')).c_str()));
    ASSERT_EQ(pax.size(), 1u);
    EXPECT_EQ(pax[0]->mtimeNsec, 500000000u);
    EXPECT_EQ(pax[0]->size, 3u);
}

// The packed size is the 512-byte header plus the data rounded up to whole blocks. So 3 bytes give
// 512+512=1024, exactly 512 bytes also give 1024, no data gives 512, and 1000 bytes give
// 512+1024=1536.
TEST_F(TarReader, PackedSizesAndNumbers) {
    TTarMember binary = Member("binary", std::string(1000, 'b'));
    // The size field of binary is written in base-256 form, not octal, and must still read as
    // 1000.
    binary.base256Size = true;
    const std::string bytes = TarMember(Member("three", "abc")) +
                              TarMember(Member("exact", std::string(512, 'e'))) +
                              TarMember(Member("none")) + TarMember(binary) + TarEnd();
    const auto listed = ByName(List(bytes));
    ASSERT_EQ(listed.size(), 4u);
    CArchive archive;
    ASSERT_EQ(archive.OpenArchive(Westring((m_dir / "t.tar").c_str())), kArchiveTar);
    std::map<std::string, uint64_t> packed;
    for (const TArchiveEntry* e : archive.EntriesIn(Westring()))
        packed[Westring(e->name).ToUtf8().Text()] = e->packedSize;
    EXPECT_EQ(packed["three"], 1024u);
    EXPECT_EQ(packed["exact"], 1024u);
    EXPECT_EQ(packed["none"], 512u);
    EXPECT_EQ(packed["binary"], 1536u);
    // ByName orders the members by name, which puts binary first.
    EXPECT_EQ(listed[0].name, "binary");
    EXPECT_EQ(listed[0].size, 1000u);
}

// Damage after good members keeps them: a bad checksum, a size field of
// garbage past any file, a file cut inside the data.
TEST_F(TarReader, DamageKeepsWhatCameBefore) {
    const std::string first = TarMember(Member("first", "111"));
    std::string broken = TarHeader(Member("second", "2"));
    // Byte 10 lies in the name field past "second", so the stored checksum no longer matches the
    // header.
    broken[10] ^= 0x55; // checksum no longer matches
    TTarMember huge = Member("huge");
    std::string hugeHeader = TarHeader(huge);
    // Offset 124 is the 12-byte size field, and this header is placed after the end blocks.
    hugeHeader.replace(124, 12, "\x80\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12);
    struct TCase {
        const char* what;
        std::string bytes;
        size_t count;
    } cases[] = {
        {"bad checksum", first + broken + TarEnd(), 1},
        {"enormous size", first + TarMember(Member("ok")) + TarEnd() + hugeHeader, 2},
        {"cut data", first + TarHeader(Member("cut", std::string(5000, 'c'))) + "ccc", 2},
        {"no end blocks", first, 1},
    };
    // Expected counts: a bad checksum stops the reader after first. The huge header comes after
    // the end blocks, so first and ok are kept. The cut member is still listed beside first. With
    // no end blocks, first is listed alone.
    for (const TCase& c : cases) {
        const auto listed = List(c.bytes);
        ASSERT_EQ(listed.size(), c.count) << c.what;
        // In every case the member before the damage must still be listed.
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const TListed& l) {
            return l.name == "first";
        })) << c.what;
    }
    // A first header with a bad checksum is no TAR archive.
    EXPECT_TRUE(List(broken + TarEnd()).empty());
}
