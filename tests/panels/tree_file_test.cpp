// The tree data file: round trip, linking by depth, and every record that
// must end reading.
#include "foundation/options.h"
#include "panels/tree.h"
#include "panels/tree_file.h"
#include "panels/tree_view.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary directory, and TOptionsGuard around the test's option changes,
// such as ExpandedTrees, which SetUp turns on.
class TreeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_temp.Path();
        m_path = (m_dir + "/oxtree.dat").c_str();
        Options().ExpandedTrees = true;
    }

    void WriteFile(const std::string& bytes) { m_temp.Write("oxtree.dat", bytes); }
    std::string ReadFile() { return m_temp.Read("oxtree.dat"); }
    // The tree as "depth:name" lines in pre-order, for compact assertions.
    static std::string Outline(const CTree& tree) {
        std::string out;
        for (const TTreeNode* n = tree.Root(); n; n = NextTreeNode(n)) {
            out += std::to_string(n->depth) + ":" + n->name.ToUtf8().Text() + "\n";
        }
        return out;
    }

    TTempDir m_temp;
    TOptionsGuard m_options;
    std::string m_dir;
    Estring m_path;
};

// Four zero bytes: the volume number that starts every file and matches the tree key {L'/', 0}.
const std::string kVolume0("\0\0\0\0", 4);

// Each record is a depth character, a name and a line feed. "2lib" after "2bin" is a sibling under
// "usr", and "1tmp" goes back up to the root's level. A node whose size was never read holds -1.
TEST_F(TreeFileTest, RecordsLinkByDepth) {
    WriteFile(kVolume0 + "0/\n1usr\n2bin\n2lib\n1tmp\n");
    CTree tree({L'/', 0});
    LoadTree(tree, m_path);
    EXPECT_TRUE(tree.loaded);
    EXPECT_EQ(Outline(tree), "0:/\n1:usr\n2:bin\n2:lib\n1:tmp\n");
    const TTreeNode* usr = tree.Root()->firstChild;
    ASSERT_NE(usr, nullptr);
    EXPECT_EQ(usr->next->name.ToUtf8(), Estring("tmp"));
    EXPECT_EQ(usr->firstChild->next->parent, usr);
    EXPECT_EQ(usr->size, -1);
    EXPECT_EQ(TreeNodePath(usr->firstChild->next).ToUtf8(), Estring("/usr/lib"));
}

// 07 00 00 00 is volume 7, matching the key. Saving writes the loaded bytes back unchanged and
// clears modified, and the UTF-8 name reads back as the wide "été".
TEST_F(TreeFileTest, SaveThenLoadGivesSameBytesAndTree) {
    const std::string bytes =
        std::string("\x07\0\0\0", 4) + "0/\n1a\n2b\n3c\n2d\n1\xc3\xa9t\xc3\xa9\n";
    WriteFile(bytes);
    CTree tree({L'/', 7});
    LoadTree(tree, m_path);
    tree.modified = true;
    ASSERT_EQ(SaveTree(tree, m_path), 0);
    EXPECT_FALSE(tree.modified);
    EXPECT_EQ(ReadFile(), bytes);
    CTree again({L'/', 7});
    LoadTree(again, m_path);
    EXPECT_EQ(Outline(again), Outline(tree));
    EXPECT_EQ(again.Root()->firstChild->next->name, Westring(L"\u00e9t\u00e9"));
}

// Expansion is fixed from the option at load time: the root is expanded even when the option is
// off, its children are not.
TEST_F(TreeFileTest, ExpansionFollowsTheSetting) {
    Options().ExpandedTrees = false;
    WriteFile(kVolume0 + "0/\n1usr\n2bin\n");
    CTree tree({L'/', 0});
    LoadTree(tree, m_path);
    Options().ExpandedTrees = true;
    EXPECT_EQ(tree.Root()->expanded, 1);
    EXPECT_EQ(tree.Root()->firstChild->expanded, 0);
}

// A null outline means the record should be accepted; the test then expects the 300-byte name as
// the root's one child.
struct Rejection {
    const char* what;
    std::string body; // after the volume number
    const char* outline;
};

// Each case ends reading at the bad record and keeps everything before it, and the tree still
// counts as loaded. '/' sits just below '0' and is rejected as a depth character. A name may be
// exactly 300 bytes but not 301. Depth may rise by only one level per record, a second depth-0
// record stops reading, and a file whose first record is not a root gives a lone root.
TEST_F(TreeFileTest, DamagedRecordsEndReadingThere) {
    const std::string longName(301, 'x');
    const std::string okName(300, 'y');
    const Rejection cases[] = {
        {"depth character ~", "0/\n1a\n~b\n1c\n", "0:/\n1:a\n"},
        {"depth character below 0", "0/\n1a\n/b\n1c\n", "0:/\n1:a\n"},
        {"depth 64", "0/\n1a\np\n", "0:/\n1:a\n"},
        {"name over 300 bytes", "0/\n1a\n1" + longName + "\n1c\n", "0:/\n1:a\n"},
        {"name of exactly 300 bytes", "0/\n1" + okName + "\n", nullptr},
        {"missing line feed", "0/\n1a\n1b", "0:/\n1:a\n"},
        {"skipped level", "0/\n1a\n3b\n1c\n", "0:/\n1:a\n"},
        {"second root", "0/\n1a\n0b\n1c\n", "0:/\n1:a\n"},
        {"first record not a root", "1a\n", "0:/\n"},
        // Records the writer could not give back as they are: reading stops
        // there, so that loading and saving agree (found by fuzzing).
        {"undecodable bytes that grow past 300 as UTF-8",
         "0/\n1a\n1" + std::string(160, '\xf0') + "\n1c\n", "0:/\n1:a\n"},
        {"a NUL in a name", "0/\n1a\n1b" + std::string(1, '\0') + "c\n1d\n", "0:/\n1:a\n"},
        {"an empty name below the root", "0/\n1a\n1\n1c\n", "0:/\n1:a\n"},
        {"a root the writer could not write", "0/" + std::string(160, '\xe2') + "\n1a\n", "0:/\n"},
        {"empty", "", "0:/\n"},
    };
    for (const Rejection& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(kVolume0 + c.body);
        CTree tree({L'/', 0});
        LoadTree(tree, m_path);
        if (c.outline)
            EXPECT_EQ(Outline(tree), c.outline);
        else
            EXPECT_EQ(Outline(tree), "0:/\n1:" + okName + "\n");
        EXPECT_TRUE(tree.loaded);
    }
}

// Whatever a file holds, saving what was loaded, loading that and saving
// again writes the same bytes.
TEST_F(TreeFileTest, LoadSaveLoadSaveGivesTheSameBytes) {
    // For each body, one load and save must reach bytes that a second load and save leave
    // unchanged, whatever the first load dropped.
    const std::string bodies[] = {
        "0/\n1usr\n2bin\n2lib\n1tmp\n",
        // The input that showed the fault: a root name of undecodable bytes.
        std::string("0n\x0e"
                    "2i\x9d\x16\x00\x00\x00"
                    "0n\x0e"
                    "2i\x9d\x16\x00p",
                    19) +
            std::string(8, '\xe2') + std::string("p", 1) + std::string(5, '\xe2') +
            std::string(8, '\x00') + std::string(22, '\xe2') + std::string(99, '\xf0') +
            std::string("\xe2\xe2\xe2\x0a", 4),
        "0/\n1caf\xc3\xa9\n1\xe9t\xe9\n",
    };
    for (const std::string& body : bodies) {
        WriteFile(std::string("\0\0\0\0", 4) + body);
        CTree first({L'/', 0});
        LoadTree(first, m_path);
        ASSERT_EQ(SaveTree(first, m_path), 0);
        const std::string saved = ReadFile();
        CTree second({L'/', 0});
        LoadTree(second, m_path);
        ASSERT_EQ(SaveTree(second, m_path), 0);
        EXPECT_EQ(ReadFile(), saved);
        EXPECT_EQ(Outline(second), Outline(first));
    }
}

// Volume 1 does not match key 0, and two bytes are too few to hold the volume number. Both, like a
// missing file, give an expanded lone root, and the missing file still marks the tree loaded.
TEST_F(TreeFileTest, ForeignVolumeShortOrMissingFileGivesLoneRoot) {
    const std::string files[] = {std::string("\x01\0\0\0", 4) + "0/\n1usr\n",
                                 std::string("\0\0", 2)};
    for (const std::string& f : files) {
        WriteFile(f);
        CTree tree({L'/', 0});
        LoadTree(tree, m_path);
        EXPECT_EQ(Outline(tree), "0:/\n");
        EXPECT_EQ(tree.Root()->expanded, 1);
    }
    CTree missing({L'/', 0});
    LoadTree(missing, (m_dir + "/none.dat").c_str());
    EXPECT_EQ(Outline(missing), "0:/\n");
    EXPECT_TRUE(missing.loaded);
}

// The volume number is read little-endian, so 04 03 02 01 gives 0x01020304, which does not match,
// while 01 02 03 04 gives 0x04030201, which does. The stored root "x" is replaced by the key's
// '/', and saving writes "0/".
TEST_F(TreeFileTest, VolumeNumberIsLittleEndianAndTheRootTakesTheDrive) {
    const uint32_t volume = 0x04030201;
    WriteFile(std::string("\x04\x03\x02\x01", 4) + "0/\n1usr\n");
    CTree bigEndian({L'/', volume});
    LoadTree(bigEndian, m_path);
    EXPECT_EQ(Outline(bigEndian), "0:/\n");

    // The root's first character is the tree's drive, whatever was stored.
    WriteFile(std::string("\x01\x02\x03\x04", 4) + "0x\n1usr\n");
    CTree tree({L'/', volume});
    LoadTree(tree, m_path);
    EXPECT_EQ(Outline(tree), "0:/\n1:usr\n");
    tree.modified = true;
    ASSERT_EQ(SaveTree(tree, m_path), 0);
    EXPECT_EQ(ReadFile(), std::string("\x01\x02\x03\x04", 4) + "0/\n1usr\n");
}

// The name containing a line feed is left out of the saved file together with the node added under
// it, while its siblings "a" and "d" are still written.
TEST_F(TreeFileTest, NamesTheReaderWouldRejectAreNotWritten) {
    CTree tree({L'/', 0});
    tree.loaded = true;
    ASSERT_EQ(tree.UpdateFromRead(L"/", {L"a", L"b\nc", L"d"}, 0)->firstChild->name,
              Westring(L"a"));
    TTreeNode* bad = FindTreeChild(tree.Root(), L"b\nc");
    ASSERT_NE(bad, nullptr);
    AddTreeChild(bad, L"under", true);
    ASSERT_EQ(SaveTree(tree, m_path), 0);
    EXPECT_EQ(ReadFile(), kVolume0 + "0/\n1a\n1d\n");
}

// A save whose path runs through a regular file returns ENOTDIR, leaves modified set and leaves
// the old file untouched. The later save that succeeds keeps the 0640 mode set here.
TEST_F(TreeFileTest, FailedWriteKeepsOldFileAndReportsError) {
    WriteFile(kVolume0 + "0/\n1keep\n");
    chmod(m_path.Text(), 0640);
    CTree tree({L'/', 0});
    LoadTree(tree, m_path);
    (void)tree.UpdateFromRead(L"/", {L"new"}, 0);
    // A parent that is a regular file defeats even root.
    const Estring bad = m_path + "/oxtree.dat";
    EXPECT_EQ(SaveTree(tree, bad), ENOTDIR);
    EXPECT_TRUE(tree.modified);
    EXPECT_EQ(ReadFile(), kVolume0 + "0/\n1keep\n");
    ASSERT_EQ(SaveTree(tree, m_path), 0);
    struct stat st {};
    ASSERT_EQ(stat(m_path.Text(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadFile(), kVolume0 + "0/\n1new\n");
}

// A temporary tree saves as a success that creates no file.
TEST_F(TreeFileTest, TemporaryTreeIsNeverWritten) {
    CTree tree({L'/', 0});
    tree.loaded = true;
    tree.temporary = true;
    EXPECT_EQ(SaveTree(tree, m_path), 0);
    EXPECT_NE(access(m_path.Text(), F_OK), 0);
}

// With TreeDir set, the data file is "ox2tree.dat" in it. With TreeDir cleared, it is "oxtree.dat"
// under ".oxl" in the home directory, and that directory exists afterwards with mode 0700.
TEST_F(TreeFileTest, DataPathUsesTreeDirOrHome) {
    Options().TreeDir = Westring((m_dir + "/trees").c_str());
    EXPECT_EQ(TreeDataPath(), Estring((m_dir + "/trees/ox2tree.dat").c_str()));
    Options().TreeDir.Clear();
    TPrivateHome home;
    EXPECT_EQ(TreeDataPath(), Estring((home.Path() + "/.oxl/oxtree.dat").c_str()));
    struct stat st {};
    ASSERT_EQ(stat((home.Path() + "/.oxl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
