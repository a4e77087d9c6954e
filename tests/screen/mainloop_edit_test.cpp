// The edit keys of the panel screen: F4 on the file under the cursor, Alt+F4
// without an alternate editor program, Shift+F4 with a name (a new file is
// made on request); the panel shows the edited file's new size afterwards.
#include "mainloop_fixture.h"

#include "editor/editor.h"
#include "editor/file_status.h"
#include "viewer/viewer_settings.h"

#include <fstream>
#include <sstream>

namespace {

class MainLoopEditTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        ViewerSettings() = TViewerSettings{};
        EditorGlobals() = TEditorGlobals{};
        FileStatuses().Clear();
        // No editor program unless a test names one.
        m_editors[0] = Options().Editor;
        m_editors[1] = Options().Editor2;
        Options().Editor = "";
        Options().Editor2 = "";
        SnapshotAtWait(m_screen, m_shown);
    }
    void TearDown() override {
        Options().Editor = m_editors[0];
        Options().Editor2 = m_editors[1];
        MainLoopTest::TearDown();
    }
    void Cursor(const wchar_t* name) {
        CPanel& panel = m_loop->Panel(0).Model();
        panel.SetCursor(panel.IndexOf(name));
    }
    std::string Read(const std::string& name) {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TScreenAtWait m_shown;
    Estring m_editors[2];
};

TEST_F(MainLoopEditTest, F4EditsTheFileUnderTheCursor) {
    Cursor(L"small.txt");
    Run("<F4>");
    EXPECT_TRUE(m_shown.Has("Edit: ")) << m_shown.dump;
    EXPECT_TRUE(m_shown.Has("/small.txt -")) << m_shown.dump;
    EXPECT_EQ(m_shown.rows[0].substr(0, 2), "x ") << m_shown.dump;
    Cursor(L"small.txt");
    Run("<F4><End>yz<F2><F10>");
    EXPECT_EQ(Read("small.txt"), "xyz");
    EXPECT_FALSE(m_screen.Find("Edit: ")) << "the panels are back";
    EXPECT_EQ(CursorName(0), "small.txt");
}

TEST_F(MainLoopEditTest, F4OnADirectoryDoesNothing) {
    Cursor(L"alpha");
    Run("<F4>");
    EXPECT_FALSE(m_shown.Has("Edit: ")) << m_shown.dump;
}

TEST_F(MainLoopEditTest, AltF4WithoutAnAlternateEditorProgramUsesTheInternalOne) {
    Cursor(L"small.txt");
    Run("<Alt-F4>");
    EXPECT_TRUE(m_shown.Has("Edit: ")) << m_shown.dump;
    EXPECT_TRUE(m_shown.Has("/small.txt -")) << m_shown.dump;
}

TEST_F(MainLoopEditTest, ConfiguredEditorProgramsRunOnTheFile) {
    // F4 with Editor set, Alt+F4 with Editor2: the command gets the file.
    Options().Editor = "sed -i s/x/one/";
    Options().Editor2 = "sed -i s/one/two/";
    Cursor(L"small.txt");
    Run("<F4>");
    EXPECT_FALSE(m_shown.Has("Edit: ")) << m_shown.dump;
    EXPECT_EQ(Read("small.txt"), "one");
    Cursor(L"small.txt");
    Run("<Alt-F4>");
    EXPECT_EQ(Read("small.txt"), "two");
}

TEST_F(MainLoopEditTest, ShiftF4AsksForTheNameAndMakesANewFile) {
    Run("<Shift-F4>");
    EXPECT_TRUE(m_shown.Has("Edit the file:")) << m_shown.dump;
    Run("<Shift-F4>fresh.txt<Enter>");
    EXPECT_TRUE(m_shown.Has("File does not exist, Create?")) << m_shown.dump;
    Run("<Shift-F4>fresh.txt<Enter><Enter>new text<F2><F10>");
    EXPECT_EQ(Read("fresh.txt"), "new text");
    EXPECT_TRUE(m_screen.Find("fresh.txt")) << "the panel was read again";
}

} // namespace
