// The attributes dialog on the screen: its rows, digits typed on the rows,
// tri-state rows for tagged files left as they are, owner by name, and
// "Invalid user" keeping the dialog open.
#include "dialog_screen_support.h"
#include "fileops/attributes_dialog.h"

TEST_F(FileDialogScreenTest, AttributesDigitsOnTheRowsOfOneFile) {
    WriteFile(m_dir / "script.sh", "echo");
    chmod((m_dir / "script.sh").c_str(), 0600);
    ReadPanel();
    CursorOn(L"script.sh");
    // Up to the first row is where the dialog starts; 7, Down, 5, Down, 5.
    Script("7<Down>5<Down>5", "<Enter>");
    FileAttributesCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Seen("File  Attributes")) << m_seen;
    EXPECT_TRUE(Seen("R   W   X   S")) << m_seen;
    EXPECT_TRUE(Seen("User    [X] [X] [X] [ ]")) << m_seen;
    EXPECT_TRUE(Seen("Group   [X] [ ] [X] [ ]")) << m_seen;
    EXPECT_TRUE(Seen("Other   [X] [ ] [X] [ ]")) << m_seen;
    EXPECT_TRUE(Seen("root")) << "owner and group fields show the names";
    EXPECT_EQ(ModeOf(m_dir / "script.sh"), 0755u);
    EXPECT_FALSE(m_screen.Find("File  Attributes")) << "the dialog is gone";
}

TEST_F(FileDialogScreenTest, AttributesLettersAndEscape) {
    WriteFile(m_dir / "f", "x");
    chmod((m_dir / "f").c_str(), 0644);
    ReadPanel();
    CursorOn(L"f");
    // x on the user row, X (all rows) from the group row, then Esc: nothing.
    Script("x<Down>X", "<Esc>");
    FileAttributesCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Seen("User    [X] [X] [X] [ ]")) << m_seen;
    EXPECT_TRUE(Seen("Other   [X] [ ] [X] [ ]")) << m_seen;
    EXPECT_EQ(ModeOf(m_dir / "f"), 0644u);
}

TEST_F(FileDialogScreenTest, AttributesOfTaggedFilesLeftAsIsChangeOnlyTheOwner) {
    WriteFile(m_dir / "a", "a");
    WriteFile(m_dir / "b", "b");
    chmod((m_dir / "a").c_str(), 0640);
    chmod((m_dir / "b").c_str(), 0751);
    ReadPanel();
    Tag({L"a", L"b"});
    // To the owner field, replace "root" by "nobody".
    Script("<Tab><End><Backspace><Backspace><Backspace><Backspace>nobody", "<Enter>");
    FileAttributesCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Seen("User    [?] [?] [?] [?]")) << m_seen;
    EXPECT_EQ(ModeOf(m_dir / "a"), 0640u);
    EXPECT_EQ(ModeOf(m_dir / "b"), 0751u);
    for (const char* n : {"a", "b"}) {
        struct stat st {};
        ASSERT_EQ(stat((m_dir / n).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u) << n;
        EXPECT_EQ(st.st_gid, 0u) << n;
    }
}

TEST_F(FileDialogScreenTest, AttributesInvalidUserKeepsTheDialogOpen) {
    WriteFile(m_dir / "f", "x");
    chmod((m_dir / "f").c_str(), 0644);
    ReadPanel();
    CursorOn(L"f");
    Script("0<Tab><End><Backspace><Backspace><Backspace><Backspace>nosuchuser<Enter>",
           "<Enter><Esc>");
    FileAttributesCommand(m_panel, RealFileChanges(), m_ui);
    EXPECT_TRUE(Seen("Invalid user")) << m_seen;
    EXPECT_TRUE(Seen("nosuchuser")) << m_seen;
    EXPECT_EQ(ModeOf(m_dir / "f"), 0644u) << "nothing changes";
}
