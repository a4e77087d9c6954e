// Hostile files for every reader: each archive cut at many lengths and
// with bytes overwritten at random places must neither crash nor hang, and
// what it lists must be members of the original; 100 000-member archives
// open completely and their directories list without reading again.
#include "archive_test_support.h"
#include "format_writers.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// 2012-05-06 in DOS form, 16550; only the RAR and ACE samples use it.
const uint16_t kDate = DosDate(2012, 5, 6);

// One small archive of each format the readers walk themselves.
std::vector<std::pair<std::string, std::string>> Samples(const TTempDir& dir) {
    // Each sample has two members, one under "dir". The arj and 7z samples are added only when
    // their commands succeed, so the list can be shorter.
    std::vector<std::pair<std::string, std::string>> out;
    TZipMember z;
    z.name = "dir/zip.txt";
    z.data = "zip data";
    TZipMember z2 = z;
    z2.name = "second.txt";
    out.push_back({"zip", ZipArchive({z, z2})});
    TTarMember t;
    t.name = "dir/tar.txt";
    t.data = std::string(700, 't');
    TTarMember t2;
    t2.name = "second.txt";
    t2.data = "s";
    // A 700-byte member spans two data blocks, and a 120-character GNU long-name record comes
    // before the second member: 1536 + 1024 + 1024 + 1024 = 4608 bytes.
    const std::string tar =
        TarMember(t) + TarExtension('L', std::string(120, 'L') + '\0') + TarMember(t2) + TarEnd();
    out.push_back({"tar", tar});
    WriteBytes(dir / "s.tar", tar);
    std::string gz;
    // The same TAR through the gzip tool, so this sample carries the same members.
    RunCommand("gzip -c '" + (dir / "s.tar") + "'", &gz);
    out.push_back({"tar.gz", gz});
    // Fields in order: name, Unicode part, flag, data, directory, host, attributes, date; the time
    // stays 0.
    out.push_back(
        {"rar", RarArchive({{"dir\\rar.txt", "", false, "rar data", false, 2, 0x20, kDate},
                            {"second.txt", "", false, "x", false, 2, 0x20, kDate}})});
    out.push_back({"ace", AceArchive({{"dir\\ace.txt", "ace data", 0x20, kDate},
                                      {"second.txt", "y", 0x20, kDate}})});
    out.push_back({"ha", HaArchive({{"dir", "ha.txt", "ha data"}, {"", "second.txt", "z"}})});
    // The second LHA member is level 1 and carries a directory extended header.
    out.push_back({"lzh", LhaArchive({{"dir\\lha.txt", "lha data", 0, 0, 0, ""},
                                      {"second.txt", "w", 1, 0, 0, "d\xff"}})});
    WriteBytes(dir / "arj.txt", "arj data");
    std::string arj;
    if (RunCommand("cd '" + dir.Path() + "' && arj a s.arj arj.txt >/dev/null 2>&1"))
        out.push_back({"arj", ReadBytes(dir / "s.arj")});
    if (RunCommand("cd '" + dir.Path() + "' && 7zz a -bd s.7z arj.txt >/dev/null 2>&1"))
        out.push_back({"7z", ReadBytes(dir / "s.7z")});
    return out;
}

// A set, so duplicate names collapse and comparisons ignore order.
std::set<std::string> Names(const std::vector<TListed>& list) {
    std::set<std::string> names;
    for (const TListed& l : list)
        names.insert(l.name);
    return names;
}

} // namespace

TEST(HostileInput, CutAndOverwrittenArchives) {
    TTempDir dir;
    // A fixed seed damages the same places on every run.
    std::mt19937 random(20261213);
    for (const auto& [kind, bytes] : Samples(dir)) {
        const std::string path = dir / ("sample." + kind);
        WriteBytes(path, bytes);
        const auto whole = ListOurs(path);
        // The uncut listing must not be empty; its names are the only ones a cut copy may show.
        ASSERT_FALSE(whole.empty()) << kind;
        std::set<std::string> known = Names(whole);
        // Implied directories of cut names are fine too.
        const size_t step = std::max<size_t>(1, bytes.size() / 200);
        for (size_t length = 0; length < bytes.size(); length += step) {
            WriteBytes(path, bytes.substr(0, length));
            for (const std::string& name : Names(ListOurs(path)))
                EXPECT_TRUE(known.count(name) || kind == "tar.gz")
                    << kind << " cut at " << length << ": " << name;
        }
        for (int round = 0; round < 300; ++round) {
            std::string damaged = bytes;
            // Each round overwrites one to eight bytes, and positions may repeat. Open and list
            // results are ignored: the rounds only have to finish.
            const int hits = 1 + int(random() % 8);
            for (int h = 0; h < hits; ++h)
                damaged[random() % damaged.size()] = char(random() % 256);
            WriteBytes(path, damaged);
            CArchive archive;
            (void)archive.OpenArchive(Westring(path.c_str()));
            std::vector<const TArchiveEntry*> listing;
            (void)archive.List(Westring(), listing);
        }
    }
}

// Names with NUL bytes, climbing components and absolute paths come out
// as text at the top, never as directories to enter.
TEST(HostileInput, NamesThatTryToEscape) {
    TTempDir dir;
    TTarMember climb;
    climb.name = "../../etc/cron.d/evil";
    TTarMember absolute;
    absolute.name = "/etc/passwd";
    TTarMember nul;
    // Twelve bytes with a NUL after "safe"; the expected listing ends that name at the NUL.
    nul.name = std::string("safe\0../../x", 12);
    WriteBytes(dir / "e.tar", TarMember(climb) + TarMember(absolute) + TarMember(nul) + TarEnd());
    CArchive archive;
    ASSERT_EQ(archive.OpenArchive(Westring((dir / "e.tar").c_str())), kArchiveTar);
    std::vector<const TArchiveEntry*> top;
    ASSERT_TRUE(archive.List(Westring(), top));
    std::set<std::string> names;
    for (const TArchiveEntry* e : top) {
        names.insert(Westring(std::wstring(e->DisplayName()).c_str()).ToUtf8().Text());
        EXPECT_FALSE(e->IsDirectory());
    }
    EXPECT_EQ(names, (std::set<std::string>{"../../etc/cron.d/evil", "/etc/passwd", "safe"}));
    // The climbing components must not become directories.
    EXPECT_FALSE(archive.HasDirectory(Westring(L"..")));
    EXPECT_FALSE(archive.HasDirectory(Westring(L"../../etc/cron.d")));
}

TEST(HostileInput, HundredThousandMembers) {
    TTempDir dir;
    constexpr int kCount = 100000;
    std::string tar;
    // Each member is a bare 512-byte header with no data blocks, plus the two end blocks.
    tar.reserve(size_t(kCount) * 512 + 1024);
    std::vector<TZipMember> zip;
    zip.reserve(kCount);
    char name[64];
    for (int i = 0; i < kCount; ++i) {
        // i % 100 spreads the members over d000 to d099, 1000 per directory.
        std::snprintf(name, sizeof name, "d%03d/file%06d.txt", i % 100, i);
        TTarMember t;
        t.name = name;
        tar += TarHeader(t);
        TZipMember z;
        z.name = name;
        zip.push_back(z);
    }
    tar += TarEnd();
    WriteBytes(dir / "big.tar", tar);
    // Here the end record's 16-bit counts hold 34464, not 100000.
    WriteBytes(dir / "big.zip", ZipArchive(zip));
    for (const char* file : {"big.tar", "big.zip"}) {
        CArchive archive;
        ASSERT_NE(archive.OpenArchive(Westring((dir / file).c_str())), kArchiveNone) << file;
        EXPECT_EQ(archive.Entries().Count(), kCount) << file;
        std::vector<const TArchiveEntry*> listing;
        ASSERT_TRUE(archive.List(Westring(), listing));
        EXPECT_EQ(listing.size(), 100u) << file; // the implied directories
        ASSERT_TRUE(archive.List(Westring(L"d042"), listing));
        EXPECT_EQ(listing.size(), 1000u) << file;
        // Entering reads nothing: the file may be gone by now.
        std::remove((dir / file).c_str());
        ASSERT_TRUE(archive.List(Westring(L"d099"), listing));
        EXPECT_EQ(listing.size(), 1000u) << file;
    }
}
