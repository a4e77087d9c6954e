// Relative link targets.
#include "fileops/symlink_target.h"

#include <gtest/gtest.h>

// Each case is link directory, absolute target and expected relative text: from /a/b/c to /a/x/y
// the shared prefix is /a, so two ".." leave c and b before x/y follows.
TEST(SymlinkTarget, RelativeTexts) {
    struct Case {
        const char* linkDirectory;
        const char* target;
        const char* expected;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/x/y", "../../x/y"},
        {"/a/b", "/a/b/file", "file"},
        {"/a/b", "/a/b/sub/file", "sub/file"},
        {"/a/b/c", "/a/b", ".."},
        {"/a/b", "/a/b", "."},
        {"/", "/etc/passwd", "etc/passwd"},
        {"/home/u", "/", "../.."},
        {"/x/y", "/a/b", "../../a/b"},
        // Components that differ only in case are different directories.
        {"/data/Photos", "/data/photos/a.jpg", "../photos/a.jpg"},
        // Doubled slashes, "." and ".." are normalised first.
        {"/a//b/./c/", "/a/b/../x//y", "../../x/y"},
        {"/a/bc", "/a/b/f", "../b/f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelativeLinkTarget(c.linkDirectory, c.target), c.expected)
            << c.linkDirectory << " -> " << c.target;
}

TEST(SymlinkTarget, Components) {
    // Empty parts and "." are dropped and ".." removes the part before it; at the root ".." has
    // nothing to remove, so "/../.." yields an empty list.
    EXPECT_EQ(PathComponents("/a/./b//../c"), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(PathComponents("/../.."), std::vector<std::string>{});
}
