// The directory tree in the running panel screen: the tree style from the
// Left/Right menus and the configuration, Enter in the tree changing the
// other panel, typing search, collapse, Ctrl+Q directory sizes kept over
// re-reads, a double click opening a directory, and the tree data file
// written at the end of a run.
#include "mainloop_fixture.h"

#include "panels/tree_file.h"

#include <sstream>

namespace {

class MainLoopTreeTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // The tree comes from a data file in the test directory (no scan of
        // the whole file system): "/" down to the test directory and its
        // three subdirectories.
        m_treeDir = m_dir + "/treedata";
        ASSERT_EQ(mkdir(m_treeDir.c_str(), 0700), 0);
        std::ostringstream records;
        records << std::string("\0\0\0\0", 4) << "0/\n";
        int depth = 1;
        std::istringstream parts(m_dir.substr(1));
        for (std::string part; std::getline(parts, part, '/'); ++depth)
            records << char('0' + depth) << part << '\n';
        for (const char* d : {"alpha", "beta", "gamma"})
            records << char('0' + depth) << d << '\n';
        std::ofstream(m_treeDir + "/ox2tree.dat") << records.str();
        Options().TreeDir = Westring(m_treeDir.c_str());
        LoadTree(*TreeSet().TreeFor(TTreeKey{}), TreeDataPath());
    }

    std::string TreeCursor(int side) {
        return std::string(m_loop->Panel(side).TreeDirectory().ToUtf8().Text());
    }

    std::string m_treeDir;
};

TEST_F(MainLoopTreeTest, TreeMenuShowsTheTreeFollowingTheOtherPanel) {
    m_loop->Dispatch(0x100016, TMouseRecord{}); // Left menu "Tree"
    Run("");
    ASSERT_TRUE(m_loop->Panel(0).ShowsTree());
    EXPECT_EQ(m_loop->Panel(0).Model().Style(), kStyleTree);
    EXPECT_EQ(TreeCursor(0), m_dir);
    // Connecting lines and the names of the tree, not the directory listing.
    EXPECT_TRUE(m_screen.Find("\u251C\u2500alpha")) << m_screen.Dump();
    EXPECT_TRUE(m_screen.Find("\u2514\u2500gamma")) << m_screen.Dump();
    EXPECT_FALSE(m_screen.Text(0, 0, 40).find("small.txt") != std::string::npos);
    // The status line holds the path under the cursor.
    EXPECT_TRUE(m_screen.Find(m_dir)) << m_screen.Dump();

    // Moving in the tree and Enter show that directory in the other panel.
    Run("<Down><Enter>");
    EXPECT_EQ(Directory(1), m_dir + "/alpha");
    EXPECT_EQ(TreeCursor(0), m_dir + "/alpha");
    EXPECT_EQ(m_loop->ActiveSide(), 0);

    // The other panel changing directory moves the tree's cursor.
    m_loop->Panel(1).ChangeDirectory(Westring((m_dir + "/gamma").c_str()));
    Run("");
    EXPECT_EQ(TreeCursor(0), m_dir + "/gamma");

    // Another style brings the file list back, read afresh.
    Run("<Shift-Alt-F1>");
    EXPECT_FALSE(m_loop->Panel(0).ShowsTree());
    EXPECT_EQ(m_loop->Panel(0).Model().Style(), kStyleBrief);
    EXPECT_TRUE(m_screen.Text(0, 0, 40).find(m_dir.substr(0, 10)) != std::string::npos ||
                m_screen.Find("small.txt"))
        << m_screen.Dump();
    EXPECT_GT(IndexOf(0, L"small.txt"), 0);
}

TEST_F(MainLoopTreeTest, ALongNameInTheTreeIsCutWithTheMark) {
    const std::string name = "a_directory_name_far_longer_than_the_panel";
    ASSERT_EQ(mkdir((m_dir + "/" + name).c_str(), 0755), 0);
    m_loop->Panel(1).Reread(); // the read brings the name into the tree
    m_loop->Dispatch(0x100016, TMouseRecord{});
    Run("");
    int column = 0, line = 0;
    ASSERT_TRUE(m_screen.Find("\u251C\u2500a_directory", &column, &line)) << m_screen.Dump();
    // 0x10 as the console draws it.
    EXPECT_EQ(m_screen.Text(38, line, 1), "\u25BA") << m_screen.Dump();
    EXPECT_EQ(m_screen.Text(39, line, 1), "\u2551");
}

TEST_F(MainLoopTreeTest, TypingSearchesAndGreyMinusCollapses) {
    m_loop->Dispatch(0x100016, TMouseRecord{});
    Run("be");
    EXPECT_EQ(TreeCursor(0), m_dir + "/beta");
    EXPECT_TRUE(m_screen.Find("Search:")) << m_screen.Dump();
    // A character no name continues is dropped; Enter then opens "beta".
    Run("z<Enter>");
    EXPECT_EQ(Directory(1), m_dir + "/beta");
    // Backspace edits the search instead of leaving the directory.
    Run("<Backspace>");
    EXPECT_TRUE(m_loop->Panel(0).ShowsTree());
    EXPECT_EQ(Directory(0), m_dir);

    // Up to the test directory, then grey minus closes it: "+" marks it.
    Run("<Up><Up><KPMinus>");
    EXPECT_EQ(TreeCursor(0), m_dir);
    EXPECT_FALSE(m_screen.Find("alpha")) << m_screen.Dump();
    const std::string leaf = m_dir.substr(m_dir.rfind('/') + 1);
    EXPECT_TRUE(m_screen.Find("+" + leaf)) << m_screen.Dump();
    Run("<KPPlus>");
    EXPECT_TRUE(m_screen.Find("alpha")) << m_screen.Dump();
}

TEST_F(MainLoopTreeTest, TreeStyleFromTheConfigurationAndSavedAtTheEnd) {
    m_loop.reset();
    Options().LeftStyle = kStyleTree;
    m_loop = std::make_unique<CMainLoop>(m_screen.Console(), Estring((m_dir + "/ox.ini").c_str()));
    m_loop->Start(Westring(m_dir.c_str()), Westring((m_dir + "/beta").c_str()), false);
    Run("");
    ASSERT_TRUE(m_loop->Panel(0).ShowsTree());
    EXPECT_EQ(TreeCursor(0), m_dir + "/beta");

    // A directory met by a read joins the tree and the file records it.
    ASSERT_EQ(mkdir((m_dir + "/beta/delta").c_str(), 0755), 0);
    m_loop->Panel(1).Reread();
    m_loop->SaveTree();
    std::ifstream in(m_treeDir + "/ox2tree.dat");
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    // beta sits one below the test directory, delta one further.
    const int depth = 2 + static_cast<int>(std::count(m_dir.begin(), m_dir.end(), '/'));
    EXPECT_NE(saved.find(std::string(1, char('0' + depth)) + "delta\n"), std::string::npos)
        << saved;
}

TEST_F(MainLoopTreeTest, CtrlQShowsDirectorySizesFromTheTreeOverRereads) {
    std::ofstream(m_dir + "/alpha/data.bin") << std::string(1234, 'z');
    // Reading alpha tells the tree the size of its files.
    ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/alpha").c_str())));
    ASSERT_TRUE(m_loop->Panel(0).GoToParent());
    const CPanel& panel = m_loop->Panel(0).Model();
    auto alpha = [&] { return panel.At(IndexOf(0, L"alpha")); };
    ASSERT_NE(alpha(), nullptr);
    EXPECT_EQ(alpha()->sizeFromTree, 0);

    Run("<Ctrl-q>");
    ASSERT_EQ(alpha()->sizeFromTree, 1);
    EXPECT_EQ(alpha()->size, 1234u);
    EXPECT_TRUE(m_screen.Find("1234")) << m_screen.Dump();
    Run("<Ctrl-r>"); // kept over a re-read
    ASSERT_EQ(alpha()->sizeFromTree, 1);
    EXPECT_EQ(alpha()->size, 1234u);
    Run("<Ctrl-q>"); // and gone when switched off
    EXPECT_EQ(alpha()->sizeFromTree, 0);
    EXPECT_FALSE(m_screen.Find("1234")) << m_screen.Dump();
}

TEST_F(MainLoopTreeTest, DoubleClickOpensADirectoryAndAltF10PicksOne) {
    CPanelView& view = m_loop->Panel(0).View();
    const int beta = IndexOf(0, L"beta");
    int column = -1, line = -1;
    for (int y = view.ListTop(); y < view.StatusLine() && column < 0; ++y)
        for (int x = 1; x < 40; ++x)
            if (view.EntryAt(x, y) == beta) {
                column = x;
                line = y;
                break;
            }
    ASSERT_GE(column, 0);
    CConsole::TEvent e;
    e.code = 1;
    e.column = column;
    e.line = line;
    e.type = CConsole::kEventDoubleClick;
    m_screen.PushEvent(e);
    Run("");
    EXPECT_EQ(Directory(0), m_dir + "/beta");

    // The Directory Tree dialog: typing finds gamma, Enter goes there.
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<Alt-F10>");
    EXPECT_TRUE(shown.Has("Ctrl-Enter for next match")) << shown.dump;
    Run("<Alt-F10>ga<Enter>");
    EXPECT_EQ(Directory(0), m_dir + "/gamma");
}

} // namespace
