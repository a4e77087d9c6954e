// The information window for a dangling link.
#include "dialog_screen_support.h"
#include "fileops/file_info_dialog.h"

TEST_F(FileDialogScreenTest, InformationOnADanglingLink) {
    ASSERT_EQ(symlink("/gone/away", (m_dir / "dangling").c_str()), 0);
    ReadPanel();
    CursorOn(L"dangling");
    Script("", "<Enter>");
    FileInformationCommand(m_panel);
    EXPECT_TRUE(Seen("File Information")) << m_seen;
    bool type = false, target = false;
    // Labels and values may be spaced apart on screen, so a row passes when it holds both texts
    // anywhere in it.
    for (const std::string& row : m_seenRows) {
        type |=
            row.find("Type") != std::string::npos && row.find("Symbolic Link") != std::string::npos;
        target |=
            row.find("Target") != std::string::npos && row.find("/gone/away") != std::string::npos;
    }
    EXPECT_TRUE(type) << m_seen;
    EXPECT_TRUE(target) << m_seen;
    EXPECT_TRUE(Seen("Hard Links")) << m_seen;
    // After the scripted <Enter>, the window must be gone from the screen.
    EXPECT_FALSE(m_screen.Find("File Information"));
}
