// Making links on disk: absolute and relative targets that reach the
// target, links through linked directories, several entries into a
// directory, a destination that is not one, and links that cannot be made.
#include "change_test_support.h"
#include "fileops/symlink_make.h"

#include <cerrno>
#include <climits>

namespace {

// readlink does not NUL-terminate, so the returned length sizes the string. A failure gives an
// empty string that no expected target matches.
std::string LinkText(const std::string& path) {
    char buffer[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

} // namespace

// An absolute link stores the target path unchanged. A relative one climbs from the link's
// directory: from a/b, x/y becomes "../../x/y", and within the same directory only "y" is stored.
// Reading through each link must give the target's content with no questions asked.
TEST(SymlinkMake, AbsoluteAndRelativeLinksReachTheTarget) {
    CTempDir dir;
    ASSERT_EQ(mkdir((dir / "a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "a/b").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "x").c_str(), 0755), 0);
    WriteFile(dir / "x/y", "target");
    CScriptedUi ui;
    EXPECT_EQ(
        MakeOneLink(RealFileChanges(), ui, dir / "a/b/abs", dir / "x/y", LinkTarget::Absolute), 1);
    EXPECT_EQ(
        MakeOneLink(RealFileChanges(), ui, dir / "a/b/rel", dir / "x/y", LinkTarget::Relative), 1);
    EXPECT_EQ(MakeOneLink(RealFileChanges(), ui, dir / "x/same", dir / "x/y", LinkTarget::Relative),
              1);
    EXPECT_EQ(LinkText(dir / "a/b/abs"), dir / "x/y");
    EXPECT_EQ(LinkText(dir / "a/b/rel"), "../../x/y");
    EXPECT_EQ(LinkText(dir / "x/same"), "y");
    for (const char* link : {"a/b/abs", "a/b/rel", "x/same"})
        EXPECT_EQ(ReadFile(dir / link), "target") << link;
    EXPECT_TRUE(ui.asked.empty());
}

TEST(SymlinkMake, RelativeLinkInALinkedDirectoryStillReachesTheTarget) {
    // "in" is a link to deep/er: counted in the typed path, ".." would climb
    // from the wrong place.
    CTempDir dir;
    ASSERT_EQ(mkdir((dir / "deep").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "deep/er").c_str(), 0755), 0);
    ASSERT_EQ(symlink((dir / "deep/er").c_str(), (dir / "in").c_str()), 0);
    WriteFile(dir / "file", "reached");
    CScriptedUi ui;
    EXPECT_EQ(MakeOneLink(RealFileChanges(), ui, dir / "in/l", dir / "file", LinkTarget::Relative),
              1);
    // The relative text is counted from the resolved directory deep/er, giving "../../file". Read
    // through "in/l", it still reaches the file.
    EXPECT_EQ(LinkText(dir / "deep/er/l"), "../../file");
    EXPECT_EQ(ReadFile(dir / "in/l"), "reached");
}

// An existing file at the link's name is left untouched and reported as EEXIST, naming both the
// link and the target. With no answer scripted the call returns 1; a Cancel answer makes it return
// 0.
TEST(SymlinkMake, ExistingLinkNameGoesToTheErrorBox) {
    CTempDir dir;
    WriteFile(dir / "t", "t");
    WriteFile(dir / "busy", "old");
    CScriptedUi ui;
    EXPECT_EQ(MakeOneLink(RealFileChanges(), ui, dir / "busy", dir / "t", LinkTarget::Absolute), 1);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].code, EEXIST);
    EXPECT_NE(ui.asked[0].source.find(dir / "busy"), std::string::npos);
    EXPECT_NE(ui.asked[0].source.find(dir / "t"), std::string::npos) << "names the target too";
    EXPECT_EQ(ReadFile(dir / "busy"), "old");
    ui.answers = {ChangeChoice::Cancel};
    EXPECT_EQ(MakeOneLink(RealFileChanges(), ui, dir / "busy", dir / "t", LinkTarget::Absolute), 0);
}

// Several targets with IntoDirectory need an existing directory. A plain file or a missing name
// makes MakeLinks return false after one message, and nothing is created.
TEST(SymlinkMake, SeveralEntriesGoIntoADirectoryOnly) {
    CTempDir dir;
    ASSERT_EQ(mkdir((dir / "src").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "dst").c_str(), 0755), 0);
    std::vector<std::string> targets;
    for (const char* n : {"one", "two", "three"}) {
        WriteFile(dir / (std::string("src/") + n), n);
        targets.push_back(dir / (std::string("src/") + n));
    }
    WriteFile(dir / "plain", "p");
    {
        CScriptedUi ui;
        EXPECT_FALSE(MakeLinks(RealFileChanges(), ui, targets, "plain", dir.Path(),
                               LinkTarget::Absolute, LinkPlacement::IntoDirectory));
        ASSERT_EQ(ui.told.size(), 1u);
        EXPECT_EQ(ui.told[0], L"Destination must be a valid directory");
        EXPECT_EQ(ReadFile(dir / "plain"), "p");
        EXPECT_FALSE(MakeLinks(RealFileChanges(), ui, {targets[0]}, "nowhere", dir.Path(),
                               LinkTarget::Absolute, LinkPlacement::IntoDirectory));
        EXPECT_FALSE(Exists(dir / "nowhere"));
    }
    {
        // The second link cannot be made and the user cancels: the third is
        // not tried.
        CFaultyFs fs;
        fs.Inject(FsCall::Symlink, EACCES, -1, dir / "dst/two");
        CScriptedUi ui;
        ui.answers = {ChangeChoice::Cancel};
        // MakeLinks returns true here although the user cancelled. The first relative link exists,
        // the failed second does not, and the third is never attempted.
        EXPECT_TRUE(MakeLinks(fs, ui, targets, "dst", dir.Path(), LinkTarget::Relative,
                              LinkPlacement::IntoDirectory));
        EXPECT_EQ(LinkText(dir / "dst/one"), "../src/one");
        EXPECT_FALSE(Exists(dir / "dst/two"));
        EXPECT_FALSE(Exists(dir / "dst/three"));
    }
}

// With AsNamed and one entry, an existing directory receives the link under the target's name. A
// path that does not exist becomes the link's own name; there the absolute destination is used
// with "/" as the base.
TEST(SymlinkMake, OneEntryNamedOrIntoADirectory) {
    CTempDir dir;
    ASSERT_EQ(mkdir((dir / "into").c_str(), 0755), 0);
    WriteFile(dir / "f", "f");
    CScriptedUi ui;
    EXPECT_TRUE(MakeLinks(RealFileChanges(), ui, {dir / "f"}, "into", dir.Path(),
                          LinkTarget::Absolute, LinkPlacement::AsNamed));
    EXPECT_TRUE(MakeLinks(RealFileChanges(), ui, {dir / "f"}, dir / "named", "/",
                          LinkTarget::Absolute, LinkPlacement::AsNamed));
    EXPECT_EQ(LinkText(dir / "into/f"), dir / "f");
    EXPECT_EQ(LinkText(dir / "named"), dir / "f");
}
