// Scanning a real directory structure, merging panel reads, and the lookups
// the panels use.
#include "foundation/options.h"
#include "foundation/string_collection.h"
#include "panels/panel.h"
#include "panels/tree.h"
#include "panels/tree_link.h"
#include "panels/tree_scan.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// ExpandedTrees is on for every scan test, and TOptionsGuard covers the option changes a test
// makes.
class TreeScanTest : public ::testing::Test {
protected:
    void SetUp() override { Options().ExpandedTrees = true; }
    void MakeDir(const std::string& rel) { ASSERT_EQ(mkdir((m_dir + "/" + rel).c_str(), 0755), 0); }

    static std::string Outline(const CTree& tree) {
        std::string out;
        for (const TTreeNode* n = tree.Root(); n; n = NextTreeNode(n))
            out += std::to_string(n->depth) + ":" + n->name.ToUtf8().Text() + "\n";
        return out;
    }

    TTempDir m_temp;
    TOptionsGuard m_options;
    // m_temp is declared before m_dir, and members are initialized in declaration order, so the
    // temporary directory exists when its path is read.
    const std::string m_dir = m_temp.Path();
};

// Only directories become nodes: ".hidden", "A", "b", "b/deep" and the link "loop", which makes 5,
// while the files and the dangling link are left out. The progress callback must see the count
// rise by exactly one each time.
TEST_F(TreeScanTest, ScanFindsDirectoriesOnlyAndCountsThem) {
    MakeDir("b");
    MakeDir("b/deep");
    MakeDir("A");
    MakeDir(".hidden");
    std::ofstream(m_dir + "/file.txt") << "x";
    std::ofstream(m_dir + "/b/inner.txt") << "x";
    // symlink takes the target first and the new link's path second.
    ASSERT_EQ(symlink((m_dir + "/b").c_str(), (m_dir + "/A/loop").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent", (m_dir + "/A/dangling").c_str()), 0);
    CTree tree({L'/', 0});
    int lastCount = 0;
    const ScanResult r = ScanTree(
        tree, {},
        [&](int count) {
            EXPECT_EQ(count, lastCount + 1);
            lastCount = count;
        },
        NeverCancel(), m_dir.c_str());
    EXPECT_EQ(r, ScanResult::Complete);
    // The link to a directory is a leaf: a loop cannot make the scan endless.
    EXPECT_EQ(Outline(tree), "0:/\n1:.hidden\n1:A\n2:loop\n1:b\n2:deep\n");
    EXPECT_EQ(lastCount, 5);
    EXPECT_TRUE(tree.modified);
}

// Hands panel reads below `top` to a tree scanned from `top`.
class CRootedLink : public IPanelTreeLink {
public:
    CRootedLink(CTree& tree, const std::string& top) : m_tree(tree), m_top(top) {}
    int64_t DirectorySize(const Westring&) override { return -1; }
    void DirectoryRead(const Westring& directory, const FnStringCollection& subdirs,
                       uint64_t totalSize) override {
        std::vector<Westring> names;
        for (int i = 0; i < subdirs.Count(); ++i)
            names.push_back(*subdirs.At(i));
        const std::string dir = directory.ToUtf8().Text();
        (void)m_tree.UpdateFromRead(Westring(dir.substr(m_top.size()).c_str()), names,
                                    int64_t(totalSize));
    }

private:
    CTree& m_tree;
    std::string m_top;
};

// A panel read of "A" after the scan must produce the same children, and the test expects modified
// to stay false when nothing changed. The size 3 is the three bytes of "file.txt".
TEST_F(TreeScanTest, PanelReadAgreesWithTheScan) {
    MakeDir("A");
    MakeDir("A/sub");
    MakeDir("A/.hidden");
    std::ofstream(m_dir + "/A/file.txt") << "xyz";
    ASSERT_EQ(symlink((m_dir + "/A/sub").c_str(), (m_dir + "/A/link").c_str()), 0);
    CTree tree({L'/', 0});
    ASSERT_EQ(ScanTree(tree, {}, {}, NeverCancel(), m_dir.c_str()), ScanResult::Complete);
    const std::string scanned = Outline(tree);
    tree.modified = false;
    CRootedLink link(tree, m_dir);
    CPanel panel;
    panel.SetTreeLink(&link);
    ASSERT_EQ(panel.Reread(Westring((m_dir + "/A").c_str())), 0);
    // Hidden directories and links to directories are children either way.
    EXPECT_EQ(Outline(tree), scanned);
    EXPECT_FALSE(tree.modified);
    EXPECT_EQ(tree.DirectorySize(L"/A"), 3);
}

// With CCancelAfter(0), the root's children "a" and "b" are kept, but "a/x" is never reached. The
// cancel check is asked exactly once.
TEST_F(TreeScanTest, CancelKeepsWhatWasFound) {
    MakeDir("a");
    MakeDir("a/x");
    MakeDir("b");
    CTree tree({L'/', 0});
    CCancelAfter stopAfterTheFirst(0);
    const ScanResult r = ScanTree(tree, {}, {}, stopAfterTheFirst, m_dir.c_str());
    EXPECT_EQ(r, ScanResult::Cancelled);
    EXPECT_EQ(Outline(tree), "0:/\n1:a\n1:b\n");
    EXPECT_EQ(stopAfterTheFirst.Asked(), 1) << "asked after each directory";
}

// Below kTreeMaxDepth the scan adds no deeper node, yet it still reports Complete.
TEST_F(TreeScanTest, DeepStructureStopsAtTheDeepestRecordableLevel) {
    // 70 levels: deeper than the file can record, and deep enough that a
    // recursive walk would show on the stack of a sanitized build.
    std::string rel;
    for (int i = 0; i < 70; ++i) {
        rel += (i ? "/d" : "d");
        MakeDir(rel);
    }
    CTree tree({L'/', 0});
    EXPECT_EQ(ScanTree(tree, {}, {}, NeverCancel(), m_dir.c_str()), ScanResult::Complete);
    int deepest = 0;
    for (const TTreeNode* n = tree.Root(); n; n = NextTreeNode(n))
        deepest = std::max<int>(deepest, n->depth);
    EXPECT_EQ(deepest, kTreeMaxDepth);
}

// A path that cannot be read still completes, giving only the root.
TEST_F(TreeScanTest, UnreadableDirectoryHasNoChildren) {
    MakeDir("gone");
    CTree tree({L'/', 0});
    EXPECT_EQ(ScanTree(tree, {}, {}, NeverCancel(), (m_dir + "/missing").c_str()),
              ScanResult::Complete);
    EXPECT_EQ(Outline(tree), "0:/\n");
}

// The second read drops "tmp", adds "var" and ignores "." and ".." and the repeated "usr". The
// test expects the children as etc, usr, var, and the same "usr" node with its children kept.
// FindNode accepts a trailing slash but needs the leading one, and sizes come from each read's
// total, -1 for a directory never read.
TEST(TreeUpdate, PanelReadAddsRemovesAndKeepsSubtrees) {
    Options().ExpandedTrees = false;
    CTree tree({L'/', 0});
    (void)tree.UpdateFromRead(L"/", {L"usr", L"tmp", L"etc"}, 10);
    (void)tree.UpdateFromRead(L"/usr", {L"lib", L"bin"}, 20);
    tree.modified = false;
    TTreeNode* usr = tree.FindNode(L"/usr");
    ASSERT_NE(usr, nullptr);
    EXPECT_EQ(usr->expanded, 0);
    // "tmp" vanished, "var" is new, "usr" keeps its children; "." and ".."
    // from a raw listing are not directories of the tree.
    TTreeNode* root = tree.UpdateFromRead(L"/", {L"var", L"usr", L"..", L".", L"etc", L"usr"}, 30);
    ASSERT_EQ(root, tree.Root());
    EXPECT_TRUE(tree.modified);
    std::string names;
    for (TTreeNode* c = root->firstChild; c; c = c->next)
        names += std::string(c->name.ToUtf8().Text()) + ",";
    EXPECT_EQ(names, "etc,usr,var,");
    EXPECT_EQ(tree.FindNode(L"/usr"), usr);
    EXPECT_NE(tree.FindNode(L"/usr/bin/"), nullptr);
    EXPECT_EQ(tree.FindNode(L"/tmp"), nullptr);
    EXPECT_EQ(tree.FindNode(L"/USR"), nullptr) << "names compare case-sensitively";
    EXPECT_EQ(tree.FindNode(L"usr"), nullptr);
    EXPECT_EQ(tree.DirectorySize(L"/usr"), 20);
    EXPECT_EQ(tree.DirectorySize(L"/var"), -1);
    EXPECT_EQ(tree.DirectorySize(L"/"), 30);
    Options().ExpandedTrees = true;
}

// The missing nodes along the path are created, so "src" ends up at depth 3 with "ox" below it.
TEST(TreeUpdate, ReadOfAnUnknownDirectoryCreatesItsPath) {
    CTree tree({L'/', 0});
    TTreeNode* n = tree.UpdateFromRead(L"/home/u/src", {L"ox"}, 5);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(TreeNodePath(n).ToUtf8(), Estring("/home/u/src"));
    EXPECT_EQ(TreeNodePath(n->firstChild).ToUtf8(), Estring("/home/u/src/ox"));
    EXPECT_EQ(n->depth, 3);
    EXPECT_EQ(TreeNodePath(tree.Root()).ToUtf8(), Estring("/"));
}

// TreeFor gives the same tree again for an equal key and a separate tree for a new one, and the
// returned tree is already loaded. TreeDir points into the temporary directory.
TEST(TreeSet, OneTreePerKey) {
    TTempDir dir;
    TOptionsGuard options;
    Options().TreeDir = Westring(dir.Path().c_str());
    CTreeSet set;
    CTree* a = set.TreeFor({L'/', 0});
    CTree* b = set.TreeFor({L'/', 3});
    EXPECT_NE(a, b);
    EXPECT_EQ(set.TreeFor({L'/', 0}), a);
    EXPECT_TRUE(a->loaded);
    EXPECT_EQ(set.Count(), 2);
}

// The subdirectories of "/srv" land in the tree that TreeFor({}) returns. DirectorySize reports -1
// until ShowSizes(true), then the read's total of 1234, and still -1 for a child or path never
// read.
TEST(TreeLink, PanelReadsReachTheTreeAndSizesComeBack) {
    TTempDir dir;
    TOptionsGuard options;
    Options().TreeDir = Westring(dir.Path().c_str());
    CTreeSet set;
    CTreeLink link(set);
    FnStringCollection subdirs;
    subdirs.Insert(new Westring(L"b"));
    subdirs.Insert(new Westring(L"a"));
    link.DirectoryRead(L"/srv", subdirs, 1234);
    // Sizes reach the panels only once switched on.
    EXPECT_EQ(link.DirectorySize(L"/srv"), -1);
    link.ShowSizes(true);
    EXPECT_EQ(link.DirectorySize(L"/srv"), 1234);
    EXPECT_EQ(link.DirectorySize(L"/srv/a"), -1);
    EXPECT_EQ(link.DirectorySize(L"/nowhere"), -1);
    EXPECT_NE(set.TreeFor({})->FindNode(L"/srv/b"), nullptr);
}

} // namespace
