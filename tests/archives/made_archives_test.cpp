// Archives made at test time by the real archivers from one small tree
// (files, nested and empty directories, a symbolic link, a long name, a
// non-ASCII name, fixed old times), listed by us and by the standard tool,
// compared member for member.
#include "archive_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t kOld = 1300000000; // 2011-03-13 07:06:40 UTC

class MadeArchives : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string t = m_dir.Path() + "/tree";
        mkdir(t.c_str(), 0755);
        mkdir((t + "/docs").c_str(), 0750);
        mkdir((t + "/docs/deep").c_str(), 0755);
        mkdir((t + "/empty").c_str(), 0700);
        WriteBytes(t + "/readme.txt", "hello archive\n");
        WriteBytes(t + "/docs/notes.md", std::string(3000, 'n'));
        WriteBytes(t + "/docs/deep/data.bin", std::string(70000, '\x01'));
        WriteBytes(t + "/Grüße €.txt", "utf-8 name\n");
        // 146 characters: ustar splits it into prefix and name, GNU tar
        // writes a long-name record, pax a path record.
        const std::string longDir = t + "/docs/" + std::string(80, 'D');
        mkdir(longDir.c_str(), 0755);
        WriteBytes(longDir + "/" + std::string(60, 'f'), "long\n");
        SetTime(longDir + "/" + std::string(60, 'f'), kOld);
        SetTime(longDir, kOld);
        chmod((t + "/readme.txt").c_str(), 0640);
        symlink("readme.txt", (t + "/link").c_str());
        for (const char* p : {"/readme.txt", "/docs/notes.md", "/docs/deep/data.bin",
                              "/Grüße €.txt", "/link", "/docs/deep", "/docs", "/empty"})
            SetTime(t + p, kOld);
        SetTime(t + "/docs", kOld);
        SetTime(t + "/docs/deep", kOld);
        SetTime(t, kOld);
    }

    std::string Tree() const { return m_dir.Path() + "/tree"; }
    std::string Out(const std::string& name) const { return m_dir / name; }

    // Our listing against bsdtar's, the archive's own top "./" aside.
    void ExpectLikeBsdtar(const std::string& archive, int type) {
        std::string text;
        ASSERT_TRUE(RunCommand("bsdtar -tvf '" + archive + "' --numeric-owner 2>/dev/null", &text))
            << archive;
        std::vector<TListed> want;
        for (const TListed& l : ParseBsdtarListing(text))
            if (l.name != "." && l.name != "./") want.push_back(l);
        int got = -2;
        const auto ours = ByName(ListOurs(archive, &got));
        EXPECT_EQ(got, type) << archive;
        want = ByName(want);
        ASSERT_EQ(ours.size(), want.size()) << archive << "\nbsdtar:\n"
                                            << Describe(want) << "ours:\n"
                                            << Describe(ours);
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(archive + ": " + want[i].name);
            EXPECT_EQ(ours[i].name, want[i].name);
            EXPECT_EQ(ours[i].directory, want[i].directory);
            EXPECT_EQ(ours[i].link, want[i].link);
            EXPECT_EQ(ours[i].target, want[i].target);
            // Link sizes differ between bsdtar's own readers (0 or the
            // target's length); ours are 0 throughout.
            if (!want[i].directory && !want[i].link) {
                EXPECT_EQ(ours[i].size, want[i].size);
            }
            EXPECT_EQ(ours[i].date, want[i].date);
            if (!ours[i].mode.empty()) {
                EXPECT_EQ(ours[i].mode, want[i].mode);
            }
            EXPECT_EQ(ours[i].uid, want[i].uid);
            EXPECT_EQ(ours[i].gid, want[i].gid);
            // The exact time, where the format keeps whole seconds.
            EXPECT_EQ(ours[i].mtime, kOld);
        }
    }

    TTempDir m_dir;
};

struct TMaker {
    const char* tool;
    const char* file;
    const char* command; // run in the tree; %s is the archive
    int type;
};

} // namespace

TEST_F(MadeArchives, ListLikeBsdtar) {
    if (!HaveTool("bsdtar")) GTEST_SKIP() << "bsdtar (libarchive-tools) is not installed";
    const TMaker makers[] = {
        {"zip", "a.zip", "zip -qry %s .", kArchiveZip},
        {"tar", "ustar.tar", "tar --format=ustar -cf %s .", kArchiveTar},
        {"tar", "gnu.tar", "tar --format=gnu -cf %s .", kArchiveTar},
        {"tar", "pax.tar", "tar --format=pax -cf %s .", kArchiveTar},
        {"gzip", "a.tar.gz", "tar --format=gnu -czf %s .", kArchiveTarGzip},
        {"bzip2", "a.tar.bz2", "tar --format=pax -cjf %s .", kArchiveTarBzip2},
        {"xz", "a.tar.xz", "tar --format=gnu -cJf %s .", kArchiveTarXz},
        {"7zz", "a.7z", "7zz a -bd -snl %s . >/dev/null", kArchive7Zip},
        {"bsdtar", "a.cpio", "bsdtar --format=newc -cf %s .", kArchiveCpio},
        {"bsdtar", "a.iso", "bsdtar --format=iso9660 -cf %s .", kArchiveIso9660},
    };
    for (const TMaker& m : makers) {
        if (!HaveTool(m.tool)) {
            ADD_FAILURE() << m.tool << " is missing: scripts/install-deps installs it";
            continue;
        }
        const std::string archive = Out(m.file);
        char command[512];
        std::snprintf(command, sizeof command, m.command, ("'" + archive + "'").c_str());
        ASSERT_TRUE(RunCommand("cd '" + Tree() + "' && " + command)) << command;
        ExpectLikeBsdtar(archive, m.type);
    }
}

// ARJ has no bsdtar reader; lsar is the oracle there.
TEST_F(MadeArchives, ArjListsLikeLsar) {
    if (!HaveTool("arj") || !HaveTool("lsar")) GTEST_SKIP() << "arj or lsar (unar) missing";
    const std::string archive = Out("a.arj");
    ASSERT_TRUE(RunCommand("cd '" + Tree() + "' && arj a -r '" + archive +
                           "' readme.txt docs >/dev/null 2>&1"));
    std::string json;
    ASSERT_TRUE(RunCommand("lsar -j '" + archive + "'", &json));
    const auto want = ByName(ParseLsarJson(json));
    int type = -2;
    const auto ours = ByName(ListOurs(archive, &type));
    EXPECT_EQ(type, kArchiveArj);
    ASSERT_EQ(ours.size(), want.size()) << Describe(want) << "ours:\n" << Describe(ours);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(ours[i].name, want[i].name);
        EXPECT_EQ(ours[i].size, want[i].size);
        EXPECT_EQ(ours[i].mtime, kOld) << ours[i].name;
    }
    EXPECT_EQ(ours[0].mode.empty(), false);
}

// Single compressed files: the stored name or the archive's own name, the
// size gzip keeps and the size in the xz index.
TEST_F(MadeArchives, SingleCompressedFiles) {
    const std::string text = Tree() + "/docs/notes.md";
    struct TCase {
        const char* tool;
        const char* command;
        const char* file;
        int type;
        const char* member;
        uint64_t size;
    } cases[] = {
        {"gzip", "gzip -c '%s'", "stored.gz", kArchiveGzip, "notes.md", 3000},
        {"gzip", "gzip -nc '%s'", "notes.txt.gz", kArchiveGzip, "notes.txt", 3000},
        {"gzip", "gzip -nc '%s'", "backup.tgz", kArchiveGzip, "backup.tar", 3000},
        {"bzip2", "bzip2 -c '%s'", "notes.md.bz2", kArchiveBzip2, "notes.md", kUnknownSize},
        {"xz", "xz -c '%s'", "notes.md.xz", kArchiveXz, "notes.md", 3000},
        {"xz", "(xz -c '%s'; xz -c '%s')", "twice.txz", kArchiveXz, "twice.tar", 3000},
    };
    for (const TCase& c : cases) {
        char command[512];
        std::snprintf(command, sizeof command, c.command, text.c_str(), text.c_str());
        ASSERT_TRUE(RunCommand(std::string(command) + " > '" + Out(c.file) + "'")) << command;
        int type = -2;
        const auto ours = ListOurs(Out(c.file), &type);
        EXPECT_EQ(type, c.type) << c.file;
        ASSERT_EQ(ours.size(), 1u) << c.file;
        EXPECT_EQ(ours[0].name, c.member) << c.file;
        EXPECT_EQ(ours[0].size, c.size) << c.file;
    }
    // The gzip header's own time.
    EXPECT_EQ(ListOurs(Out("stored.gz"))[0].mtime, kOld);
}
