// A panel showing a place that is not the local file system, through the
// real keys: Enter goes into its directories, ".." comes back with the
// cursor on the directory left, and ".." at its top leads out to the
// directory holding it with the cursor on the item that was entered. The
// directory tree never hears of it.
#include "../panels/memory_source.h"
#include "mainloop_fixture.h"

#include "panels/local_source.h"
#include "panels/tree.h"

namespace {

class SourcePanelTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        std::ofstream(m_dir + "/pack.arc") << "not really";
        const std::wstring title = Westring((m_dir + "/pack.arc").c_str()).Text();
        m_source = std::make_shared<CMemorySource>(LocalLocation(Westring(m_dir.c_str())),
                                                   L"pack.arc", title);
        m_source->AddFile(L"/docs/manual.txt", 1234);
        m_source->AddDirectory(L"/docs/deep");
        m_source->AddFile(L"/top.txt", 1);
        m_loop->Panel(0).Reread();
        m_loop->Panel(0).Model().SetCursor(m_loop->Panel(0).Model().IndexOf(L"pack.arc"));
        // What Enter on an archive will do.
        ASSERT_TRUE(m_loop->Panel(0).ChangeLocation(TLocation{m_source, Westring(L"/")}));
    }
    std::shared_ptr<CMemorySource> m_source;
};

TEST_F(SourcePanelTest, EnterAndParentWalkInsideAndLeaveAtTheTop) {
    Run("");
    EXPECT_TRUE(m_screen.Find("pack.arc")) << m_screen.Dump(); // the frame title
    EXPECT_EQ(CursorName(0), "..");
    // docs is the first directory after "..".
    Run("<Down><Enter>");
    EXPECT_EQ(Directory(0), "/docs");
    EXPECT_TRUE(m_screen.Find("pack.arc/docs")) << m_screen.Dump();
    EXPECT_EQ(m_screen.Frontend().Title(), "OX/L: " + m_dir + "/pack.arc/docs");
    Run("<Down><Enter>");
    EXPECT_EQ(Directory(0), "/docs/deep");
    // Backspace and ".." climb with the cursor on the directory left.
    Run("<Backspace>");
    EXPECT_EQ(Directory(0), "/docs");
    EXPECT_EQ(CursorName(0), "deep");
    Run("<Home><Enter>");
    EXPECT_EQ(Directory(0), "/");
    EXPECT_EQ(CursorName(0), "docs");
    // Out at the top: the directory holding it, cursor on the item entered.
    Run("<Home><Enter>");
    EXPECT_EQ(Directory(0), m_dir);
    EXPECT_EQ(&m_loop->Panel(0).Model().Source(), LocalDirectories().get());
    EXPECT_EQ(CursorName(0), "pack.arc");
    // Nothing inside it reached the tree.
    CTree& tree = m_loop->TreeSetup().ShownTree();
    EXPECT_EQ(tree.FindNode(Westring(L"/docs")), nullptr);
    EXPECT_EQ(tree.FindNode(Westring((m_dir + "/pack.arc").c_str())), nullptr);
}

TEST_F(SourcePanelTest, LocalCommandsUseTheDirectoryHoldingIt) {
    Run("<Down><Enter>");
    ASSERT_EQ(Directory(0), "/docs");
    EXPECT_STREQ(m_loop->Panel(0).LocalDirectory().ToUtf8().Text(), m_dir.c_str());
    EXPECT_STREQ(m_loop->ActiveDirectory().ToUtf8().Text(), m_dir.c_str());
    // Swapping moves the place itself to the other side, and the activity
    // with it.
    Run("<Ctrl-U>");
    EXPECT_EQ(m_loop->ActiveSide(), 1);
    EXPECT_EQ(&m_loop->Panel(1).Model().Source(), m_source.get());
    EXPECT_EQ(Directory(1), "/docs");
    EXPECT_EQ(Directory(0), m_dir);
    // A directory from outside (stored path, history) leads back to the disk.
    ASSERT_TRUE(m_loop->Panel(1).ChangeDirectory(Westring((m_dir + "/beta").c_str())));
    EXPECT_EQ(&m_loop->Panel(1).Model().Source(), LocalDirectories().get());
}

} // namespace
