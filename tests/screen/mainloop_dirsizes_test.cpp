// Ctrl+Q calculating directory sizes in the running panel screen: a
// subdirectory no panel has read shows the total of its own files (links and
// deeper files left out) and the tree learns its subdirectories; tagged
// totals follow; a second Ctrl+Q switches the sizes off; a directory that
// cannot be read stays unknown without a message; and the count's progress
// window and its Esc.
#include "mainloop_fixture.h"

#include "panels/tree.h"
#include "panels/tree_link.h"
#include "shell/size_count.h"

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

int64_t TreeSize(const std::string& path) {
    // TTreeKey{} picks the tree that the tests read. -1 means the directory has no measured size.
    return TreeSet().TreeFor(TTreeKey{})->DirectorySize(Westring(path.c_str()));
}

class MainLoopDirSizesTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // alpha's own files come to 1000 + 234 = 1234 bytes. The symlink to big.dat and
        // inner/deep.bin (999 bytes) are left out of that figure.
        const std::string alpha = m_dir + "/alpha";
        std::ofstream(alpha + "/one.bin") << std::string(1000, 'a');
        std::ofstream(alpha + "/.hidden") << std::string(234, 'h'); // hidden files count
        ASSERT_EQ(symlink("../big.dat", (alpha + "/link.dat").c_str()), 0);
        ASSERT_EQ(mkdir((alpha + "/inner").c_str(), 0755), 0);
        std::ofstream(alpha + "/inner/deep.bin") << std::string(999, 'd');
        // dirlink points at the directory gamma; the test checks that such links are not measured.
        ASSERT_EQ(symlink("gamma", (m_dir + "/dirlink").c_str()), 0);
        // The panel is read again so that it lists dirlink and the files made above.
        m_loop->Panel(0).Reread();
        ASSERT_EQ(TreeSize(alpha), -1) << "no panel has read alpha";
    }
    const entry* Entry(const wchar_t* name) {
        return m_loop->Panel(0).Model().At(IndexOf(0, name));
    }
    // Scans the list area of the left panel, columns 1 to 39, for the cell drawn for the entry. It
    // returns that screen row, or an empty string when the entry is not on screen, so any find on
    // the result then fails.
    std::string Row(const wchar_t* name) {
        CPanelView& view = m_loop->Panel(0).View();
        const int index = IndexOf(0, name);
        for (int y = view.ListTop(); y < view.StatusLine(); ++y)
            for (int x = 1; x < 40; ++x)
                if (view.EntryAt(x, y) == index) return m_screen.Row(y);
        return std::string();
    }
};

TEST_F(MainLoopDirSizesTest, CtrlQMeasuresUnvisitedSubdirectoriesAndSwitchesOff) {
    CPanel& panel = m_loop->Panel(0).Model();
    panel.SetCursor(IndexOf(0, L"alpha"));
    Run("<Ins>");
    ASSERT_EQ(panel.TaggedCount(), 1);
    // An unmeasured directory adds nothing to the tagged size.
    EXPECT_EQ(panel.TaggedSize(), 0u);
    EXPECT_NE(Row(L"alpha").find("SUBDIR"), std::string::npos) << m_screen.Dump();

    Run("<Ctrl-q>");
    ASSERT_NE(Entry(L"alpha"), nullptr);
    EXPECT_EQ(Entry(L"alpha")->sizeFromTree, 1);
    // 1234 = one.bin 1000 + .hidden 234.
    EXPECT_EQ(Entry(L"alpha")->size, 1234u) << "own files only: no link, nothing deeper";
    EXPECT_EQ(Entry(L"beta")->sizeFromTree, 1) << "an empty directory is known too";
    EXPECT_EQ(Entry(L"beta")->size, 0u);
    EXPECT_EQ(Entry(L"dirlink")->sizeFromTree, 0) << "links to directories are not measured";
    EXPECT_NE(Row(L"alpha").find("1234"), std::string::npos) << m_screen.Dump();
    EXPECT_EQ(Row(L"alpha").find("SUBDIR"), std::string::npos) << m_screen.Dump();
    EXPECT_EQ(panel.TaggedCount(), 1);
    EXPECT_EQ(panel.TaggedSize(), 1234u) << "the tagged directory counts with its size";
    // The tree learnt alpha's own subdirectory, still unmeasured.
    const TTreeNode* inner =
        TreeSet().TreeFor(TTreeKey{})->FindNode(Westring((m_dir + "/alpha/inner").c_str()));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->size, -1);
    // The default thresholds keep the progress window away for a count this short.
    EXPECT_FALSE(m_screen.Find("Calculating directory sizes:")) << "quick counts show no window";

    panel.SetCursor(IndexOf(0, L"alpha"));
    // Untagging subtracts the 1234 that was added, bringing the total back to exactly 0.
    Run("<Ins>"); // untagging takes off exactly what tagging added
    EXPECT_EQ(panel.TaggedCount(), 0);
    EXPECT_EQ(panel.TaggedSize(), 0u);

    // The second Ctrl+Q switches the sizes off. The entries go back to 0 and SUBDIR, but the tree
    // keeps its values.
    Run("<Ctrl-q>");
    EXPECT_EQ(Entry(L"alpha")->sizeFromTree, 0);
    EXPECT_EQ(Entry(L"alpha")->size, 0u);
    EXPECT_NE(Row(L"alpha").find("SUBDIR"), std::string::npos) << m_screen.Dump();
    EXPECT_EQ(TreeSize(m_dir + "/alpha"), 1234) << "the tree keeps what it measured";
}

TEST_F(MainLoopDirSizesTest, UnreadableSubdirectoryStaysUnknownWithoutMessages) {
    // Root reads any mode, so for root the directories vanish between the
    // panel's read and the count instead.
    std::vector<std::string> lost;
    for (int i = 0; i < 5; ++i) {
        lost.push_back(m_dir + "/lost" + std::to_string(i));
        ASSERT_EQ(mkdir(lost.back().c_str(), 0755), 0);
    }
    m_loop->Panel(0).Reread();
    for (const std::string& path : lost)
        ASSERT_EQ(geteuid() == 0 ? rmdir(path.c_str()) : chmod(path.c_str(), 0), 0);

    TScreenAtWait atWait;
    // Records the screen at each wait during the count, so a message box shown there would end up
    // in atWait.
    SnapshotAtWait(m_screen, atWait);
    Run("<Ctrl-q>");
    EXPECT_FALSE(atWait.Has("No such file")) << atWait.dump;
    EXPECT_FALSE(atWait.Has("Permission denied")) << atWait.dump;
    for (const std::string& path : lost)
        EXPECT_EQ(TreeSize(path), -1) << path;
    EXPECT_EQ(TreeSize(m_dir + "/alpha"), 1234) << "the readable ones are measured";
    EXPECT_EQ(Entry(L"alpha")->sizeFromTree, 1);
    // For root the directories are already gone, so chmod fails; the result is ignored.
    for (const std::string& path : lost)
        (void)chmod(path.c_str(), 0755);
}

// Forwards to the tree and presses Esc once the first directory is in.
class CEscAfterFirst : public IPanelTreeLink {
public:
    // Wraps a CTreeLink on the shared TreeSet with sizes switched on, so measurements land in the
    // same tree that TreeSize reads.
    CEscAfterFirst(THeadlessScreen& screen) : m_screen(screen), m_link(TreeSet()) {
        m_link.ShowSizes(true);
    }
    int64_t DirectorySize(const Westring& path) override { return m_link.DirectorySize(path); }
    void DirectoryRead(const Westring& directory, const FnStringCollection& subdirs,
                       uint64_t totalSize) override {
        m_link.DirectoryRead(directory, subdirs, totalSize);
        // Pushes Esc into the key queue right after the first directory has been measured. reads
        // is public so the test can rearm this.
        if (++reads == 1) m_screen.Keys("<Esc>");
    }
    int reads = 0;

private:
    THeadlessScreen& m_screen;
    CTreeLink m_link;
};

TEST_F(MainLoopDirSizesTest, EscStopsTheCountKeepingWhatWasMeasured) {
    const std::vector<Westring> paths = {Westring((m_dir + "/alpha").c_str()),
                                         Westring((m_dir + "/beta").c_str()),
                                         Westring((m_dir + "/gamma").c_str())};
    CEscAfterFirst link(m_screen);
    // Before the quiet period is over Esc is left in the queue (type-ahead).
    const TSizeCountResult quick =
        CountDirectorySizes({paths[0]}, link, {std::chrono::hours(1), std::chrono::hours(1)});
    EXPECT_FALSE(quick.stopped);
    EXPECT_EQ(quick.measured, 1);
    EXPECT_TRUE(m_screen.Console().IsKeyPending());
    EXPECT_TRUE(m_screen.Console().IsEscapePending());

    // Rearms the link so that Esc is pushed again after the first of the three directories.
    link.reads = 0;
    // A zero first period lets the count see the Esc at once. It stops after alpha, so beta and
    // gamma keep -1.
    const TSizeCountResult stopped = CountDirectorySizes(paths, link, {0ms, std::chrono::hours(1)});
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.measured, 1);
    EXPECT_EQ(TreeSize(m_dir + "/alpha"), 1234) << "measured before Esc: kept";
    EXPECT_EQ(TreeSize(m_dir + "/beta"), -1) << "never measured";
    EXPECT_EQ(TreeSize(m_dir + "/gamma"), -1) << "never measured";
}

TEST_F(MainLoopDirSizesTest, ProgressWindowShowsTheDirectoryBeingMeasured) {
    const std::string before = m_screen.Dump();
    {
        CSizeCountProgress progress(3, {std::chrono::hours(1), std::chrono::hours(1)});
        // The index is zero-based: 1 is shown as "2 / 3".
        progress.Measuring(Westring((m_dir + "/beta").c_str()), 1);
        // Nothing appears until Update draws the window.
        progress.Update();
        int column = 0, line = 0;
        ASSERT_TRUE(m_screen.Find("Calculating directory sizes:", &column, &line))
            << m_screen.Dump();
        EXPECT_NE(m_screen.Row(line).find("2 / 3"), std::string::npos) << m_screen.Dump();
        EXPECT_NE(m_screen.Row(line + 1).find("beta"), std::string::npos) << m_screen.Dump();
        progress.Measuring(Westring((m_dir + "/gamma").c_str()), 2);
        progress.Update();
        EXPECT_NE(m_screen.Row(line).find("3 / 3"), std::string::npos) << m_screen.Dump();
        EXPECT_NE(m_screen.Row(line + 1).find("gamma"), std::string::npos) << m_screen.Dump();
        EXPECT_EQ(m_screen.Row(line + 1).find("beta"), std::string::npos) << m_screen.Dump();
    }
    // The window is gone once progress is destroyed at the end of the block.
    EXPECT_EQ(m_screen.Dump(), before) << "the window goes when the count ends";
}

} // namespace
