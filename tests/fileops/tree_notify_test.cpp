// The tree data told of removed and moved directories.
#include "fileops/tree_data_notify.h"
#include "foundation/options.h"
#include "panels/tree.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeDataNotify, RemovedAndMovedDirectories) {
    CTree tree(TTreeKey{});
    tree.Reset();
    ASSERT_TRUE(tree.UpdateFromRead(L"/a", {L"b", L"c"}, 0));
    ASSERT_TRUE(tree.UpdateFromRead(L"/a/b", {L"x"}, 0));
    ASSERT_TRUE(tree.UpdateFromRead(L"/a/b/x", {L"y"}, 0));
    CTreeDataNotify notify(tree);

    notify.DirectoryMoved("/a/b", "/a/c/moved");
    EXPECT_EQ(tree.FindNode(L"/a/b"), nullptr);
    const TTreeNode* y = tree.FindNode(L"/a/c/moved/x/y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->depth, 5);
    EXPECT_EQ(TreeNodePath(y), Westring(L"/a/c/moved/x/y"));
    EXPECT_TRUE(tree.modified);

    // To a place the tree does not know: the old node just goes.
    notify.DirectoryMoved("/a/c/moved", "/elsewhere/moved");
    EXPECT_EQ(tree.FindNode(L"/a/c/moved"), nullptr);

    notify.DirectoryRemoved("/a/c");
    EXPECT_EQ(tree.FindNode(L"/a/c"), nullptr);
    EXPECT_NE(tree.FindNode(L"/a"), nullptr);
    notify.DirectoryRemoved("/not/there");
}

} // namespace
