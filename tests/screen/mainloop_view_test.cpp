// The view keys of the panel screen: F3 on the file under the cursor with
// Alt+Up/Down going through the panel's files, Alt+F3 and Shift+F3.
#include "mainloop_fixture.h"

#include "viewer/viewer_settings.h"

namespace {

class MainLoopViewTest : public MainLoopTest {
protected:
    // The viewer settings are reset for each test so changes from another test do not carry over;
    // m_shown is armed once and holds the screen from the most recent wait.
    void SetUp() override {
        MainLoopTest::SetUp();
        ViewerSettings() = TViewerSettings{};
        SnapshotAtWait(m_screen, m_shown);
    }
    void Cursor(const wchar_t* name) {
        CPanel& panel = m_loop->Panel(0).Model();
        panel.SetCursor(panel.IndexOf(name));
    }
    TScreenAtWait m_shown;
};

TEST_F(MainLoopViewTest, F3ShowsTheFileUnderTheCursor) {
    Cursor(L"big.dat");
    Run("<F3>");
    EXPECT_EQ(m_shown.rows[0], std::string(80, 'y')) << m_shown.dump;
    EXPECT_TRUE(m_shown.Has("View: " + m_dir + "/big.dat")) << m_shown.dump;
    // While a file is viewed, the console title still names the directory, not the file.
    EXPECT_EQ(m_screen.Console().Title(), U"OX/L: " + std::u32string(m_dir.begin(), m_dir.end()));
}

TEST_F(MainLoopViewTest, AltDownGoesToTheNextFileAndTheCursorFollows) {
    Cursor(L"big.dat");
    Run("<F3><Alt-Down>");
    // From big.dat the next file is small.txt, whose first row starts with "x ".
    EXPECT_EQ(m_shown.rows[0].substr(0, 2), "x ") << m_shown.dump;
    Cursor(L"big.dat");
    Run("<F3><Alt-Down><Alt-Down>");
    EXPECT_TRUE(m_shown.Has("No more files")) << m_shown.dump;
    Cursor(L"big.dat");
    // Enter dismisses "No more files" and Esc leaves the viewer; the panel cursor has followed to
    // small.txt.
    Run("<F3><Alt-Down><Alt-Down><Enter><Esc>");
    EXPECT_EQ(CursorName(0), "small.txt");
    EXPECT_FALSE(m_screen.Find("View: ")); // the panels are back
}

TEST_F(MainLoopViewTest, F3OnADirectoryDoesNothing) {
    Cursor(L"alpha");
    Run("<F3>");
    EXPECT_FALSE(m_shown.Has("View: ")) << m_shown.dump;
}

TEST_F(MainLoopViewTest, AltF3WithoutAnExternalViewerUsesTheInternalOne) {
    Options().Viewer2 = "";
    Cursor(L"small.txt");
    Run("<Alt-F3>");
    EXPECT_TRUE(m_shown.Has("View: " + m_dir + "/small.txt")) << m_shown.dump;
}

TEST_F(MainLoopViewTest, AltF3RunsTheAlternateViewerCommandOnTheFile) {
    // Viewer2 is taken as a shell command with the file's full path added, so printf prints that
    // path in brackets; Ctrl-O then shows the output screen.
    Options().Viewer2 = "printf '[%s]\\n'";
    Cursor(L"small.txt");
    Run("<Alt-F3><Ctrl-O>");
    EXPECT_TRUE(m_shown.Has("[" + m_dir + "/small.txt]")) << m_shown.dump;
    EXPECT_FALSE(m_shown.Has("View: ")) << m_shown.dump;
}

TEST_F(MainLoopViewTest, ShiftF3AsksForTheName) {
    Run("<Shift-F3>");
    EXPECT_TRUE(m_shown.Has("View the file:")) << m_shown.dump;
    Run("<Shift-F3>small.txt<Enter>");
    EXPECT_TRUE(m_shown.Has("View: " + m_dir + "/small.txt")) << m_shown.dump;
    Run("<Shift-F3>nothing-here<Enter>");
    // A name that does not exist brings up the system's own error text.
    EXPECT_TRUE(m_shown.Has("No such file or directory")) << m_shown.dump;
}

} // namespace
