// The link dialog: prompts, the destination preset to the other panel, a
// relative link made, and several entries with a destination that is not
// a directory.
#include "dialog_screen_support.h"
#include "fileops/symlink_dialog.h"

#include <climits>

// The right panel shows dst, so the destination field is preset to it. Tab then Space turns
// Relative Link on, from off, and Enter confirms. The link dst/file then reads "../src/file",
// RelativeLinks is stored as true, and the other panel is re-read so it lists the link.
TEST_F(FileDialogScreenTest, LinkToOneEntryRelative) {
    ASSERT_EQ(mkdir((m_dir / "src").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((m_dir / "dst").c_str(), 0755), 0);
    WriteFile(m_dir / "src/file", "f");
    m_panel.SetEvents(&m_events);
    m_panel.Reread(Westring((m_dir / "src").c_str()));
    CPanel other(PanelSide::Right);
    other.SetEvents(&m_events);
    other.Reread(Westring((m_dir / "dst").c_str()));
    CursorOn(L"file");
    Options().RelativeLinks = false;
    Script("<Tab><Space>", "<Enter>");
    SymlinkCommand(m_panel, other, RealFileChanges(), m_ui, {});
    EXPECT_TRUE(Seen("Make symbolic link to \"file\" as")) << m_seen;
    EXPECT_TRUE(Seen((m_dir / "dst").c_str())) << m_seen;
    EXPECT_TRUE(Seen("[X]  Relative Link")) << m_seen;
    for (const char* b : {"OK", "Cancel", "F10-Tree", "Dir Hist"})
        EXPECT_TRUE(Seen(b)) << b;
    char target[PATH_MAX] = {};
    ASSERT_GT(readlink((m_dir / "dst/file").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "../src/file");
    EXPECT_TRUE(Options().RelativeLinks);
    EXPECT_GE(other.IndexOf(L"file"), 0) << "the other panel was re-read";
}

// Three tagged entries are given a destination that is the plain file. The dialog shows the
// directory error, and "plain" keeps its content. The directory still holds exactly the four files
// written, so no link was made.
TEST_F(FileDialogScreenTest, LinksToThreeEntriesNeedADirectory) {
    for (const char* n : {"one", "two", "three"})
        WriteFile(m_dir / n, n);
    WriteFile(m_dir / "plain", "p");
    ReadPanel();
    Tag({L"one", L"two", L"three"});
    CPanel other(PanelSide::Right);
    other.SetEvents(&m_events);
    other.Reread(Westring((m_dir / "plain").c_str()));
    Script("<Home><Ctrl-End>" + (m_dir / "plain") + "<Enter>", "<Enter>");
    SymlinkCommand(m_panel, other, RealFileChanges(), m_ui, {});
    EXPECT_TRUE(Seen("Destination must be a valid directory")) << m_seen;
    EXPECT_EQ(ReadFile(m_dir / "plain"), "p");
    std::vector<std::string> names;
    ASSERT_EQ(RealFileChanges().ListDirectory(m_dir.Path(), names), 0);
    EXPECT_EQ(names.size(), 4u);
}

// With one entry the prompt quotes its name; with several it gives the count and says "files in".
TEST_F(FileDialogScreenTest, LinkPrompts) {
    EXPECT_EQ(std::wstring(LinkPrompt(L"x", 1).Text()), L"Make symbolic link to \"x\" as");
    EXPECT_EQ(std::wstring(LinkPrompt(L"x", 3).Text()), L"Make symbolic links to 3 files in");
}
