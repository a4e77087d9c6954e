// The screen dump format, its atomic write, and the key log.
#include "console/diagnostics.h"
#include "console_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

TEST(ScreenDump, Format) {
    TConsoleFixture f(4, 2);
    f.console->WriteString(0, 0, std::u32string_view(U"a\u2554\u4E2Dz"), 0x1F);
    f.console->SetCursorPos(2, 1);
    f.console->SetCursorSize(15);
    // GetKey takes this 'k', so the dump's keys line counts one returned key.
    f.console->Events().Push(CConsole::TEvent{0, 'k', 0, 0, 0, 0});
    EXPECT_EQ(f.console->GetKey(nullptr, 0), static_cast<TKeyCode>('k'));
    // Text lines are UTF-8 with one character per cell. Attribute lines give two lowercase hex
    // digits per cell.
    EXPECT_EQ(FormatScreenDump(*f.console), "size 4 2\n"
                                            "cursor 2 1 15\n"
                                            "keys 1 0\n"
                                            "text\n"
                                            "a\xE2\x95\x94\xE4\xB8\xADz\n"
                                            "    \n"
                                            "attr\n"
                                            "1f1f1f1f\n"
                                            "07070707\n");
}

TEST(ScreenDump, WrittenAtomicallyWithoutLeftovers) {
    TConsoleFixture f(3, 1);
    TTempDir temp;
    const std::string dir = temp.Path();
    const std::string path = dir + "/dump";
    ASSERT_TRUE(WriteScreenDump(*f.console, path));
    f.console->WriteString(0, 0, std::u32string_view(U"new"), 7);
    // The second dump replaces the first at the same path. Afterwards the directory holds only
    // "dump", so no intermediate file survives.
    ASSERT_TRUE(WriteScreenDump(*f.console, path));
    EXPECT_NE(ReadWholeFile(path).find("text\nnew\n"), std::string::npos);
    EXPECT_EQ(temp.List(), std::vector<std::string>{"dump"}) << "no temporary file is left behind";
    // A path whose directory does not exist makes the write return false.
    EXPECT_FALSE(WriteScreenDump(*f.console, dir + "/missing/dump"));
}

TEST(KeyLog, EveryReturnedCodeIsAppended) {
    TTempDir temp;
    const std::string path = temp / "keys.log";
    setenv("OX_KEY_LOG", path.c_str(), 1); // read once, at the first logged key
    // The variable is set before the console exists. Each returned code is then logged in
    // lowercase hex on its own line.
    TConsoleFixture f;
    f.console->HandleKey({0xFFBE, 0, 67, true, 0});
    f.console->HandleKey({'x', 8, 53, true, 0});
    // Drains the queue without waiting until GetKey returns 0.
    while (f.console->GetKey(nullptr, 0) != 0) {
    }
    EXPECT_EQ(ReadWholeFile(path), "1003b 0\n1002d 1\n");
}
