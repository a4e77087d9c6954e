// Names a file system allows but programs often mangle, paths close to the
// system's limit, and "the same file under another name": each is copied,
// moved and deleted exactly, and nothing is deleted because it looked like
// a different file.
#include "engine_fixture.h"

#include "fileops/on_disk_name.h"
#include "foundation/options.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These names are valid on disk but easy to break in string handling: spaces, a leading dash, a
// newline, bytes that are not UTF-8, a name of 255 bytes, glob characters and a name that
// resembles descript.ion.
const std::vector<std::string> kOddNames = {
    "with space",
    "-leading-dash",
    "new\nline",
    std::string("bad\xff\xfe utf8"),
    std::string("\xe9t\xe9"), // Latin-1 bytes, not UTF-8
    std::string(255, 'n'),
    "trailing space ",
    "*?[{wild}]",
    "descript.ion.not",
};

// Each test runs once per entry of kOddNames.
class OddNames : public EngineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(OddNames, CopyMoveAndDeleteKeepTheBytes) {
    const std::string& name = GetParam();
    tree.Dir("a");
    tree.Dir("b");
    tree.Dir("c");
    tree.File("a/" + name, "content");
    // The directory name keeps only the first 200 bytes of the parameter, so "dir " plus it stays
    // at 204 bytes even for the 255-byte name.
    tree.Dir("a/dir " + name.substr(0, 200));
    tree.File("a/dir " + name.substr(0, 200) + "/" + name, "inner");

    // First the file and then the directory are copied from a to b, then moved from b to c.
    // Afterwards c must mirror a byte for byte and b must be empty.
    for (const std::string& item : {name, "dir " + name.substr(0, 200)}) {
        ASSERT_EQ(engine.CopyFile(tree.Path("a/" + item), tree.Path("b/" + item), 1, 1), 0);
        ASSERT_EQ(engine.MoveFile(tree.Path("b/" + item), tree.Path("c/" + item), 1, 1), 0);
    }
    EXPECT_EQ(Snapshot(tree.Path("c")), Snapshot(tree.Path("a")));
    EXPECT_TRUE(Snapshot(tree.Path("b")).empty());
    EXPECT_EQ(deleter.DeleteFile(tree.Path("c/" + name), DeleteMode::Single), 1);
    ctx.settings.confirmations = kConfirmDeleteNonEmptyDir;
    EXPECT_EQ(deleter.DeleteDirectory(tree.Path("c/dir " + name.substr(0, 200))), 1);
    EXPECT_TRUE(Snapshot(tree.Path("c")).empty());
    // None of the copies, moves or deletes may put a question to the user.
    EXPECT_TRUE(ui.asked.empty());
}

// Test names are built from the index, because the parameters contain characters a test name
// cannot hold.
INSTANTIATE_TEST_SUITE_P(Engine, OddNames, ::testing::ValuesIn(kOddNames),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

TEST_F(EngineTest, PathsCloseToTheLimitAreCopiedMovedAndDeleted) {
    // Nested 250-byte names until the deepest file's path is just under
    // PATH_MAX; the copy's root name is as long as the source's.
    tree.Dir("s");
    std::string rel = "s";
    const std::string part(250, 'p');
    // Another 250-byte level is added only while the path would still have room for it, two
    // slashes and a 40-byte file name. So the loop goes on while the current length plus 292 is
    // below PATH_MAX.
    while (tree.Path(rel).size() + 1 + part.size() + 1 + 40 < PATH_MAX) {
        rel += "/" + part;
        tree.Dir(rel);
    }
    // The file name fills the path up to PATH_MAX - 2 bytes: PATH_MAX - 2 minus the directory
    // length minus one for the slash. The path plus its terminating NUL is then one byte under the
    // limit.
    const std::string fileRel =
        rel + "/" + std::string(PATH_MAX - 2 - tree.Path(rel).size() - 1, 'f');
    tree.File(fileRel, "deep");
    ASSERT_EQ(tree.Path(fileRel).size(), static_cast<size_t>(PATH_MAX - 2));

    // "t" is as long as "s", so the deepest copied path is also PATH_MAX - 2 bytes long.
    ASSERT_EQ(engine.CopyFile(tree.Path("s"), tree.Path("t"), 1, 1), 0);
    EXPECT_EQ(Snapshot(tree.Path("t")), Snapshot(tree.Path("s")));
    // An injected EXDEV on renaming "t" keeps the move from being a single rename. The result must
    // still equal the source, and "t" must be gone.
    fs.faults.push_back({FsCall::Rename, tree.Path("t"), EXDEV});
    ASSERT_EQ(engine.MoveFile(tree.Path("t"), tree.Path("u"), 1, 1), 0);
    EXPECT_EQ(Snapshot(tree.Path("u")), Snapshot(tree.Path("s")));
    EXPECT_FALSE(tree.Exists("t"));
    EXPECT_EQ(deleter.DeleteTree(tree.Path("u")), 1);
    EXPECT_FALSE(tree.Exists("u"));
    EXPECT_TRUE(ui.asked.empty());
}

// "b" is a hard link to "a". Copying or moving one onto the other would write the file over
// itself, so both calls return a positive result and each raises one "File cannot overwrite
// itself" question. The single copy of the data survives.
TEST_F(EngineTest, SecondHardLinkIsTheSameFile) {
    tree.File("a", "only copy");
    ASSERT_EQ(::link(tree.Path("a").c_str(), tree.Path("b").c_str()), 0);
    ui.answers = {'y', 'y'};
    EXPECT_GT(engine.CopyFile(tree.Path("a"), tree.Path("b"), 1, 1), 0);
    EXPECT_GT(engine.MoveFile(tree.Path("a"), tree.Path("b"), 1, 1), 0);
    EXPECT_EQ(ui.asked,
              std::vector<std::string>(2, "File cannot overwrite itself|" + tree.Path("a")));
    EXPECT_EQ(tree.Read("a"), "only copy");
    EXPECT_EQ(tree.Read("b"), "only copy");
}

// The same refusal applies when source and destination are the identical path.
TEST_F(EngineTest, FileOntoItselfByTheSamePath) {
    tree.File("a", "data");
    ui.answers = {'y'};
    EXPECT_GT(engine.CopyFile(tree.Path("a"), tree.Path("a"), 1, 1), 0);
    EXPECT_EQ(tree.Read("a"), "data");
}

// Every destination lies inside "t": directly, as "t" itself, through the "elsewhere" link into
// t/sub, and through t/sub/back, which points to "..". Copy returns a negative value after one
// "Directory cannot be copied into itself" question. Move returns non-zero, and the whole tree
// matches the snapshot taken before.
TEST_F(EngineTest, DirectoryIntoItsOwnSubdirectory) {
    tree.Dir("t");
    tree.Dir("t/sub");
    tree.File("t/f", "F");
    tree.Link("t/sub/back", "..");
    tree.Link("elsewhere", "t/sub");
    const std::map<std::string, std::string> before = Snapshot(tree.Root());
    for (const std::string& dst : {tree.Path("t/sub/t"), tree.Path("t"), tree.Path("elsewhere/t"),
                                   tree.Path("t/sub/back/sub/x")}) {
        ui.answers = {'y', 'y'};
        ui.asked.clear();
        EXPECT_LT(engine.CopyFile(tree.Path("t"), dst, 1, 1), 0) << dst;
        EXPECT_EQ(ui.asked, std::vector<std::string>{"Directory cannot be copied into itself|" +
                                                     tree.Path("t")})
            << dst;
        ui.asked.clear();
        EXPECT_NE(engine.MoveFile(tree.Path("t"), dst, 1, 1), 0) << dst;
        EXPECT_EQ(Snapshot(tree.Root()), before) << dst;
    }
}

// With kCopyDereference, t/loop resolves to "t" itself. The copy asks once, naming the loop. The
// 's' answer skips it, so the call returns kOpIncomplete and only "f" is copied ("f:F" marks a
// file with content F).
TEST_F(EngineTest, DereferencedLinkLoopEnds) {
    tree.Dir("t");
    tree.File("t/f", "F");
    tree.Link("t/loop", ".");
    ui.answers = {'s'};
    EXPECT_EQ(engine.CopyFile(tree.Path("t"), tree.Path("u"), 1, 1, kCopyDereference),
              kOpIncomplete);
    EXPECT_EQ(Snapshot(tree.Path("u")), (std::map<std::string, std::string>{{"f", "f:F"}}));
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].substr(ui.asked[0].find('|') + 1), tree.Path("t/loop"));
}

// "a" is the user's own setuid file with a set mtime, so its copy keeps mode 04751 and the time.
// "b" belongs to uid 65534 with set-user and set-group bits. Its copy is owned by the effective
// user and loses the 06000 bits, leaving 0755.
TEST_F(EngineTest, CopyKeepsTimesAndPermissionsButNotOthersSetIdBits) {
    tree.File("a", "x", 1500000000);
    ASSERT_EQ(::chmod(tree.Path("a").c_str(), 04751), 0);
    tree.File("b", "y");
    ASSERT_EQ(::chown(tree.Path("b").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(tree.Path("b").c_str(), 06755), 0);
    ASSERT_EQ(engine.CopyFile(tree.Path("a"), tree.Path("a2"), 1, 1), 0);
    ASSERT_EQ(engine.CopyFile(tree.Path("b"), tree.Path("b2"), 1, 1), 0);
    struct stat a2, b2;
    ASSERT_EQ(::stat(tree.Path("a2").c_str(), &a2), 0);
    ASSERT_EQ(::stat(tree.Path("b2").c_str(), &b2), 0);
    EXPECT_EQ(a2.st_mode & 07777, 04751u);
    EXPECT_EQ(a2.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(b2.st_mode & 07777, 0755u) << "set-id bits of another owner dropped";
    EXPECT_EQ(b2.st_uid, geteuid());
}

} // namespace

namespace {

// OnDiskName turns a panel's wide name back into the directory's bytes. A name decoded from
// invalid UTF-8 finds its original bytes. A valid UTF-8 name finds its encoding.
TEST(OnDiskName, NamesShownDecodedFindTheirBytes) {
    TTempTree tree;
    const std::string bad = std::string("bad\xff\xfe name");
    tree.File(bad, "x");
    tree.File("caf\xc3\xa9", "y");
    Westring shown;
    (void)shown.FromUtf8(bad.c_str()); // as the panel decodes it
    EXPECT_EQ(OnDiskName(RealFileSystem(), tree.Root(), shown), bad);
    EXPECT_EQ(OnDiskName(RealFileSystem(), tree.Root(), Westring(L"caf\u00e9")), "caf\xc3\xa9");
    EXPECT_EQ(OnDiskName(RealFileSystem(), tree.Root(), Westring(L"CAF\u00c9")), "CAF\xc3\x89")
        << "no match ignoring case: the name as typed";
}

} // namespace
