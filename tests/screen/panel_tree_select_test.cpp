// The tree panel's connecting lines on a small real tree, the Directory Tree
// dialog's typing search, the select group dialog (including an invalid
// expression) and the info panel's lines.
#include "screen_kit.h"

#include "panels/info_panel.h"
#include "panels/panel_listing.h"
#include "panels/panel_view.h"
#include "panels/selection_dialog.h"
#include "panels/tree.h"
#include "panels/tree_dialog.h"
#include "panels/tree_scan.h"
#include "panels/view_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Builds n copies of key; if n is 0 or less, the result is empty.
std::string Repeat(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += key;
    return s;
}

// /
//   usr   (children bin, lib)
//   tmp
struct SmallTree {
    CTree tree{{L'/', 0}};
    TTreeNode* usr = AddTreeChild(tree.Root(), L"usr", true);
    TTreeNode* tmp = AddTreeChild(tree.Root(), L"tmp", true);
    TTreeNode* bin = AddTreeChild(usr, L"bin", true);
    TTreeNode* lib = AddTreeChild(usr, L"lib", true);
    TTreeNode* x = AddTreeChild(lib, L"x", false);
};

TEST(TreePanel, ConnectingLinesAndExpansion) {
    THeadlessScreen screen(80, 25);
    SmallTree t;
    // Collapsing lib before drawing hides x, and lib is then drawn with "+".
    CTree::Collapse(t.lib);
    CTreePanel panel(screen.Console(), t.tree);
    panel.View().SetPlace(0, 0, 40, 23);
    panel.View().SetActive(true);
    panel.View().Draw();
    EXPECT_EQ(screen.Text(1, 2, 6), "/     ");
    // tmp is drawn before usr although usr was added first, so children come out sorted by name.
    EXPECT_EQ(screen.Text(1, 3, 6), "\u251C\u2500tmp ");
    EXPECT_EQ(screen.Text(1, 4, 6), "\u2514\u2500usr ");
    EXPECT_EQ(screen.Text(1, 5, 7), "  \u251C\u2500bin");
    EXPECT_EQ(screen.Text(1, 6, 6), "  \u2514+li"); // lib has a hidden child
    // Typing finds "lib"; grey + opens it.
    EXPECT_EQ(panel.HandleKey('L'), PanelKeyResult::Handled);
    EXPECT_EQ(panel.Browser().CurrentPath(), L"/usr/lib");
    EXPECT_EQ(screen.Text(1, panel.View().StatusLine(), 9), "Search: L");
    // No name continues "Lq", so the q is swallowed and the search stays "L", yet the key still
    // counts as handled.
    EXPECT_EQ(panel.HandleKey('q'), PanelKeyResult::Handled);
    EXPECT_EQ(panel.Browser().SearchText(), L"L");
    panel.HandleKey(Key::GreyPlus);
    EXPECT_EQ(screen.Text(1, 6, 6), "  \u2514\u2500li");
    // x is lib's only child, so it is drawn one level deeper with the last-child corner.
    EXPECT_EQ(screen.Text(1, 7, 7), "    \u2514\u2500x");
    EXPECT_EQ(screen.Text(1, panel.View().StatusLine(), 8), "/usr/lib");
    // Enter does not change the tree; it returns Open for the caller to act on the current path.
    EXPECT_EQ(panel.HandleKey(Key::Enter), PanelKeyResult::Open);
}

TEST(TreeDialog, SearchAndNextMatchThenEnter) {
    THeadlessScreen screen(80, 25);
    SmallTree t;
    // The keys are queued first; PickDirectory then reads them in its own loop, starting at /tmp.
    screen.Keys("b<Ctrl-Enter><Enter>");
    const auto chosen = PickDirectory(screen.Console(), t.tree, L"/tmp");
    ASSERT_TRUE(chosen.has_value());
    // "b" finds /usr/bin; Ctrl-Enter moves on and finds no other "b", so
    // the search comes back round to /usr/bin.
    EXPECT_EQ(*chosen, L"/usr/bin");
    screen.Keys("<Esc>");
    // Esc makes the dialog return no value.
    EXPECT_FALSE(PickDirectory(screen.Console(), t.tree, L"/").has_value());
}

TEST(TreeDialog, RealDirectoriesScanned) {
    std::string tmpl = (fs::temp_directory_path() / "oxtreeXXXXXX").string();
    // mkdtemp fills in the XXXXXX of tmpl in place, so tmpl then names the created directory.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path root = tmpl;
    fs::create_directories(root / "alpha" / "inner");
    fs::create_directories(root / "beta");
    THeadlessScreen screen(80, 25);
    CTree tree{{L'/', 0}};
    const Westring base(root.string().c_str());
    std::vector<Westring> subdirs = {L"alpha", L"beta"};
    // The tree learns the directories only from these reads, as it would from a panel reading
    // them.
    tree.UpdateFromRead(base, subdirs, 0);
    tree.UpdateFromRead(base + L"/alpha", {L"inner"}, 0);
    CTreePanel panel(screen.Console(), tree);
    panel.Browser().SelectPath(root.wstring() + L"/alpha/inner");
    EXPECT_EQ(panel.Browser().CurrentPath(), root.wstring() + L"/alpha/inner");
    panel.View().SetPlace(0, 0, 80, 23);
    panel.View().Draw();
    int column = 0, line = 0;
    ASSERT_TRUE(screen.Find("inner", &column, &line)) << screen.Dump();
    // inner is alpha's only child, so it gets the last-child corner.
    EXPECT_EQ(screen.Text(column - 2, line, 2), "\u2514\u2500");
    ASSERT_TRUE(screen.Find("alpha", &column, &line));
    EXPECT_EQ(screen.Text(column - 2, line, 2), "\u251C\u2500"); // beta follows
    fs::remove_all(root);
}

TEST(SelectGroupDialog, TitleAndInvalidExpressionKeepsItOpen) {
    EXPECT_EQ(SelectGroupTitle(TagMode::Tag, true), L"Select the files/directories");
    EXPECT_EQ(SelectGroupTitle(TagMode::Untag, false), L"Unselect the files            ");
    THeadlessScreen screen(80, 25);
    // Clear the field, type a bad expression, dismiss the error, fix it.
    screen.Keys("<Backspace>%size><Enter><Enter>" + Repeat("<Backspace>", 6) + "*.c|*.h<Enter>");
    bool includeDirs = false;
    CFilter filter;
    ASSERT_TRUE(RunSelectGroupDialog(TagMode::Tag, includeDirs, filter)) << screen.Dump();
    EXPECT_TRUE(filter.Matches(L"a.c"));
    EXPECT_TRUE(filter.Matches(L"a.h"));
    EXPECT_FALSE(filter.Matches(L"a.txt"));
    // The accepted expression is remembered for the next time the dialog opens.
    EXPECT_EQ(LastGroupExpression(), L"*.c|*.h");
    // Alt+D switches directories on and retitles; Esc gives up.
    screen.Keys("<Alt-d><Esc>");
    // After Alt+d the flag has already changed in the caller's variable, even though Esc makes the
    // dialog return false.
    EXPECT_FALSE(RunSelectGroupDialog(TagMode::Tag, includeDirs, filter));
    EXPECT_TRUE(includeDirs);
}

TEST(InfoPanel, Lines) {
    TInfoFacts f;
    // 8 << 30 is 8,589,934,592, printed with thousands separators.
    f.totalMemory = 8ull << 30;
    f.freeMemory = 1234567;
    f.directory = L"/home/u";
    f.fileCount = 1;
    f.filesSize = 1234;
    f.dirInfo = {L"first line"};
    auto lines = InfoPanelLines(f, 38, 30);
    auto has = [&](const std::wstring& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::wstring::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(L"Oxnav/L V2.50-dev"));
    EXPECT_TRUE(has(L" total physical memory   8,589,934,592"));
    // fileSystem is not set yet, so the drive line reports that it cannot be read.
    EXPECT_TRUE(has(L" Cannot read drive"));
    EXPECT_TRUE(has(L" 1 file uses 1,234 bytes in"));
    EXPECT_TRUE(has(L"first line"));
    // With 2 files, the line below switches from "file uses" to "files use".
    f.fileCount = 2;
    TFileSystemFacts fs;
    // Reads the facts of the real root file system.
    ASSERT_TRUE(GatherFileSystem(L"/", fs));
    EXPECT_GT(fs.totalBytes, 0u);
    f.fileSystem = fs;
    lines = InfoPanelLines(f, 38, 30);
    EXPECT_TRUE(has(L" 2 files use 1,234 bytes in"));
    EXPECT_TRUE(has(L" File System : "));
    EXPECT_TRUE(has(L" Mount Point : /"));

    std::string tmpl = (fs::temp_directory_path() / "oxinfoXXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    std::ofstream(tmpl + "/dirinfo") << "a\tb\nsecond\nthird\n";
    // At most 2 lines are kept, so "third" is dropped. The tab expands to column 8, which gives
    // "a" followed by 7 spaces before "b".
    const auto info = ReadDirInfo(fs::path(tmpl).wstring(), 2, 8);
    EXPECT_EQ(info, (std::vector<std::wstring>{L"a       b", L"second"}));
    fs::remove_all(tmpl);
}

} // namespace
