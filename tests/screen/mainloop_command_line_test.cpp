// The command line of the panel screen: typing goes to it, editing keys
// work while it holds text, Enter runs it (cd moves the panel, a command's
// output lands under the panels), Ctrl+E brings the last command back,
// Ctrl+Enter puts the entry's name on it.
#include "mainloop_fixture.h"

#include "panels/history.h"

namespace {

class MainLoopCommandLineTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        Histories().Clear();
        setenv("SHELL", "/bin/sh", 1);
    }
    void TearDown() override {
        Histories().Clear();
        MainLoopTest::TearDown();
    }
    std::string Line() { return m_screen.RowTrimmed(m_screen.Console().Lines() - 2); }
};

TEST_F(MainLoopCommandLineTest, TypingAndEditingShowOnTheLine) {
    Run("echo abc<Left><Left><Backspace>X<End>!");
    EXPECT_EQ(Line(), m_dir + ">echo Xbc!");
    Run("<Esc>");
    EXPECT_EQ(Line(), m_dir + ">");
}

TEST_F(MainLoopCommandLineTest, EnterRunsTheLineAndTheOutputStaysUnderThePanels) {
    Run("printf '[%s]\\n' ran<Enter>");
    EXPECT_EQ(Line(), m_dir + ">");
    EXPECT_FALSE(m_screen.Find("[ran]"));
    Run("<Ctrl-O>");
    EXPECT_TRUE(m_screen.Find("[ran]")) << m_screen.Dump();
    Run("<Ctrl-O><Ctrl-E>");
    EXPECT_EQ(Line(), m_dir + ">printf '[%s]\\n' ran");
}

TEST_F(MainLoopCommandLineTest, CdMovesTheActivePanel) {
    Run("cd alpha<Enter>");
    EXPECT_EQ(Directory(0), m_dir + "/alpha");
    Run("cd ..<Enter>");
    EXPECT_EQ(Directory(0), m_dir);
}

TEST_F(MainLoopCommandLineTest, CtrlEnterPutsTheNameOnTheLine) {
    CPanel& panel = m_loop->Panel(0).Model();
    panel.SetCursor(panel.IndexOf(L"alpha"));
    Run("ls <Ctrl-Enter>");
    EXPECT_EQ(Line(), m_dir + ">ls alpha");
}

} // namespace
