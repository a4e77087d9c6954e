// The change-directory script written at exit for -x.
#include "shell/cd_script.h"

#include "test_support.h"
#include <fstream>

#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace ox {
namespace {

// Binary mode keeps the CR bytes, so scripts compare byte for byte.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ChangeDirScriptTest, TwoLinesWithCrLf) {
    // Two CRLF-terminated lines: ":" and then cd with the path in double quotes.
    EXPECT_EQ(ChangeDirScript("/home/u"), ":\r\ncd \"/home/u\"\r\n");
    EXPECT_EQ(ChangeDirScript("/a b/c"), ":\r\ncd \"/a b/c\"\r\n");
}

TEST(ChangeDirScriptTest, NamesCannotAddCommands) {
    EXPECT_EQ(ChangeDirScript("/x\"; rm -rf ~; \""), ":\r\ncd \"/x\\\"; rm -rf ~; \\\"\"\r\n");
    EXPECT_EQ(ChangeDirScript("/$(id)`id`\\"), ":\r\ncd \"/\\$(id)\\`id\\`\\\\\"\r\n");
    EXPECT_EQ(ChangeDirScript("/a\nb'c"), ":\r\ncd '/a\nb'\\''c'\r\n");
}

TEST(ChangeDirScriptTest, ShellChangesToTheQuotedDirectory) {
    TTempDir temp;
    const std::string base = temp.Path();
    const std::string odd = base + "/it's \"$HOME\" `x` \\ dir";
    // The same name is quoted for mkdir, using '\'' for the apostrophe, so it matches odd exactly.
    ASSERT_EQ(system(("mkdir -p -- '" + base + "/it'\\''s \"$HOME\" `x` \\ dir'").c_str()), 0);
    const std::string script = base + "/cd.sh";
    ASSERT_EQ(WriteChangeDirScript(script, odd), 0);
    // The shell sees CR as part of the last word, so strip it the way a caller
    // on this system would before sourcing.
    const std::string cmd = "tr -d '\\r' < '" + script + "' > '" + script +
                            ".unix' && sh -c '. \"" + script + ".unix\" && pwd' > '" + base +
                            "/out'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    EXPECT_EQ(ReadFile(base + "/out"), odd + "\n");
}

TEST(ChangeDirScriptTest, WriteTruncatesAndReportsErrors) {
    TTempDir temp;
    const std::string path = temp / "cd.bat";
    // Prefills 500 bytes, so a write that failed to truncate would leave extra bytes behind.
    std::ofstream(path) << std::string(500, 'z');
    ASSERT_EQ(WriteChangeDirScript(path, "/home/u"), 0);
    EXPECT_EQ(ReadFile(path), ":\r\ncd \"/home/u\"\r\n");
    // Returns 0 on success and the errno value on failure; the missing parent gives ENOENT.
    EXPECT_EQ(WriteChangeDirScript(temp / "no/such/dir/cd", "/"), ENOENT);
}

TEST(ChangeDirTargetTest, Cases) {
    EXPECT_EQ(ChangeDirTarget("/home/u", ""), "/home/u");
    // Inside an archive (the second argument), the target is the directory holding the archive; at
    // the root that is "/".
    EXPECT_EQ(ChangeDirTarget("/home/u/a.zip/sub", "/home/u/a.zip"), "/home/u");
    EXPECT_EQ(ChangeDirTarget("/a.zip", "/a.zip"), "/");
}

} // namespace
} // namespace ox
