// The flattened tree: order, sibling masks, expansion, the depth limit, and
// the search by typing.
#include "panels/tree.h"
#include "panels/tree_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// /
//   usr        (next: tmp)
//     bin      (next: lib)
//     lib
//       x
//   tmp
struct Fixture {
    // The root is built from the pair {L'/', 0}, and each fixture node below hangs from it through
    // AddTreeChild.
    CTree tree{{L'/', 0}};
    TTreeNode* usr;
    TTreeNode* bin;
    TTreeNode* lib;
    TTreeNode* x;
    TTreeNode* tmp;
    Fixture() {
        usr = AddTreeChild(tree.Root(), L"usr", true);
        // usr is added before tmp, but the expected rows list tmp first, so FlattenTree does not
        // keep insertion order among siblings.
        tmp = AddTreeChild(tree.Root(), L"tmp", true);
        bin = AddTreeChild(usr, L"bin", true);
        lib = AddTreeChild(usr, L"lib", true);
        x = AddTreeChild(lib, L"x", true);
    }
};

TEST(TreeView, PreOrderWithSiblingMasks) {
    Fixture f;
    const auto rows = FlattenTree(f.tree.Root());
    struct Expect {
        TTreeNode* node;
        int depth;
        uint64_t mask;
    };
    // A row sets the bit at its own depth when the node has a later sibling shown. For example,
    // bin at depth 2 is followed by lib, which gives 0b100. Bits of ancestors carry down, and usr
    // has none because it comes last under the root.
    const Expect expect[] = {
        {f.tree.Root(), 0, 0}, {f.tmp, 1, 0b10}, // "tmp" sorts before "usr" and has a next sibling
        {f.usr, 1, 0},         {f.bin, 2, 0b100}, {f.lib, 2, 0}, {f.x, 3, 0},
    };
    ASSERT_EQ(rows.size(), std::size(expect));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].node, expect[i].node);
        EXPECT_EQ(rows[i].depth, expect[i].depth);
        EXPECT_EQ(rows[i].siblingMask, expect[i].mask);
    }
}

TEST(TreeView, AncestorSiblingBitsCarryDown) {
    CTree tree{{L'/', 0}};
    TTreeNode* a = AddTreeChild(tree.Root(), L"a", true);
    AddTreeChild(tree.Root(), L"b", true);
    TTreeNode* a1 = AddTreeChild(a, L"a1", true);
    AddTreeChild(a, L"a2", true);
    TTreeNode* leaf = AddTreeChild(a1, L"leaf", true);
    const auto rows = FlattenTree(tree.Root());
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[3].node, leaf);
    // a (depth 1) and a1 (depth 2) both have later siblings; leaf has none.
    EXPECT_EQ(rows[3].siblingMask, 0b110u);
    // The entry list must line up with the rows index by index. Entry 3 carries the row's sibling
    // mask in size and its depth in sizeFromTree, and it is marked as a directory.
    const auto entries = FlattenTreeToEntries(tree.Root());
    ASSERT_EQ(entries.size(), rows.size());
    EXPECT_EQ(entries[3]->size, 0b110u);
    EXPECT_EQ(entries[3]->sizeFromTree, 3);
    EXPECT_EQ(entries[3]->attrib, kAttrDirectory);
    EXPECT_EQ(entries[3]->groupKey, 0);
    EXPECT_EQ(entries[3]->treeNode, leaf);
    EXPECT_EQ(std::wstring(entries[3]->name), L"leaf");
}

TEST(TreeView, CollapsedNodesHideTheirChildren) {
    Fixture f;
    // Collapsing usr hides bin, lib and x, so only root, tmp and usr remain, which gives 3 rows.
    CTree::Collapse(f.usr);
    EXPECT_EQ(FlattenTree(f.tree.Root()).size(), 3u);
    CTree::Collapse(f.lib);
    // Both usr and lib are collapsed here, yet all 6 rows come back, so ExpandTo opens every
    // closed ancestor of x.
    CTree::ExpandTo(f.x);
    EXPECT_EQ(FlattenTree(f.tree.Root()).size(), 6u);
}

TEST(TreeView, NodesBelowLevel62AreNotShown) {
    CTree tree{{L'/', 0}};
    TTreeNode* n = tree.Root();
    for (int i = 0; i < kTreeMaxDepth; ++i)
        n = AddTreeChild(n, L"d", true);
    ASSERT_EQ(n->depth, kTreeMaxDepth);
    // A node already at kTreeMaxDepth takes no child: AddTreeChild returns nullptr.
    EXPECT_EQ(AddTreeChild(n, L"deeper", true), nullptr);
    const auto rows = FlattenTree(tree.Root());
    // Flattening stops at kTreeViewMaxDepth, and the root adds one row, so the deeper levels of
    // the chain are not listed.
    EXPECT_EQ(rows.size(), size_t(kTreeViewMaxDepth + 1));
    EXPECT_EQ(rows.back().depth, kTreeViewMaxDepth);
}

TEST(TreeView, SearchByPrefixIgnoresCaseAndWraps) {
    Fixture f;
    TTreeNode* root = f.tree.Root();
    EXPECT_EQ(FindTreeNodeByPrefix(root, root, L"US"), f.usr);
    EXPECT_EQ(FindTreeNodeByPrefix(root, root, L"l"), f.lib);
    // From "x" nothing later begins with "b": the first match before it.
    EXPECT_EQ(FindTreeNodeByPrefix(root, f.x, L"b"), f.bin);
    // Starting on bin and typing "b" gives bin back, because the wrapped search ends on the start
    // node itself.
    EXPECT_EQ(FindTreeNodeByPrefix(root, f.bin, L"b"), f.bin);
    EXPECT_EQ(FindTreeNodeByPrefix(root, root, L"usrx"), nullptr);
}

} // namespace
