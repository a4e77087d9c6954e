// The pull-down menus: opening, moving over separators, hot letters,
// Esc, mouse, and the codes they hand to the loop.
#include "mainloop_fixture.h"

#include "shell/menus.h"

namespace {

TEST(MenuTables, CountsWidthsAndHotLettersAreConsistent) {
    const int counts[] = {20, 20, 16, 13, 20};
    const int widths[] = {21, 27, 30, 25, 21};
    for (int m = 0; m < kMenuCount; ++m) {
        const TMenu& menu = Menus()[static_cast<size_t>(m)];
        EXPECT_EQ(menu.count, counts[m]);
        EXPECT_EQ(menu.width, widths[m]);
        for (int i = 0; i < menu.count; ++i) {
            const TMenuItem& item = menu.items[i];
            EXPECT_LE(static_cast<int>(std::string(item.label).size()), menu.width);
            if (item.code != 0) {
                EXPECT_GE(HotIndex(item), 0) << item.label;
            }
        }
    }
}

struct MenuCase {
    const char* keys;
    bool right;
    TKeyCode expected;
};

TEST(PullDownMenu, KeysChooseCodes) {
    const MenuCase cases[] = {
        {"<Enter><Enter>", false, 0x10000D},    // Left, Brief
        {"<Enter><Up><Enter>", false, 0x10068}, // Up from the first item: Drive
        {"<Enter><Up><Up><Enter>", false, 0x100012},
        {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter>", false, 0x100001},
        {"<Enter><End><Enter>", false, 0x10068},
        {"<Right><Enter><Up><Enter>", false, 0x10044}, // Files, last item Quit
        {"<Left><Enter><Enter>", false, 0x10000E},     // wraps to Right
        {"<Enter>x", false, 0x100002},                 // hot letter: Extension
        {"<Enter>X", true, 0x100008},
        {"o<Down><Down><Down><Enter>", false, 0x10012E}, // skips the separator
        {"c<Down><Down><Down><Down><Enter>", false, 0x1002B},
        {"<Esc>", false, 0},
        {"<Enter><Esc><Esc>", false, 0},
    };
    for (const MenuCase& c : cases) {
        THeadlessScreen screen;
        CPullDownMenu menu(screen.Console());
        screen.Keys(c.keys);
        EXPECT_EQ(menu.Run(false, c.right), c.expected) << c.keys;
        EXPECT_EQ(screen.PendingEvents(), 0u) << c.keys;
    }
}

TEST(PullDownMenu, DrawsBarBoxAndRestoresTheScreen) {
    THeadlessScreen screen;
    screen.Console().WriteString8(0, 0, "underneath", 7);
    CPullDownMenu menu(screen.Console());
    TScreenAtWait shown;
    SnapshotAtWait(screen, shown);
    screen.Keys("<Right><Enter>");
    EXPECT_THROW((void)menu.Run(false, false), TKeysExhausted);
    ASSERT_FALSE(shown.rows.empty());
    EXPECT_EQ(shown.rows[0].substr(0, 51), "    Left    Files    Commands    Options    Right  ");
    EXPECT_TRUE(shown.Has("Manual       Shift-F1")) << shown.dump;
    EXPECT_TRUE(shown.Has("Restore Sel'n  Alt-Grey +"));
    // The current item is highlighted, the next one is not; the title too.
    EXPECT_NE(shown.attrs[2].substr(24, 2), shown.attrs[3].substr(24, 2));
    EXPECT_NE(shown.attrs[0].substr(20, 2), shown.attrs[0].substr(40, 2));
    // Everything restored when the menu is left.
    EXPECT_EQ(screen.RowTrimmed(0), "underneath");
    // Shift+F10 resumes where it was left; Esc twice leaves and restores.
    screen.Keys("<Down><Esc><Esc>");
    EXPECT_EQ(menu.Run(true, false), 0u);
    EXPECT_EQ(menu.MenuIndex(), 1);
    EXPECT_EQ(menu.ItemIndex(), 1);
    EXPECT_EQ(screen.RowTrimmed(0), "underneath");
}

TEST(PullDownMenu, MouseOpensSelectsAndChooses) {
    THeadlessScreen screen;
    CPullDownMenu menu(screen.Console());
    // A click on "Files" opens it; a click on its fourth row chooses Edit.
    screen.Click(12, 0);
    screen.Click(14, 5);
    EXPECT_EQ(menu.Run(false, false), 0x1003Eu);
    // A click outside any box closes the menu with nothing chosen.
    screen.Click(12, 0);
    screen.Click(70, 20);
    EXPECT_EQ(menu.Run(false, false), 0u);
}

TEST_F(MainLoopTest, XInTheLeftMenuSortsByExtensionAtOnce) {
    Run("<F9><Enter>x");
    EXPECT_EQ(m_loop->Panel(0).Model().SortMode(), kSortExtension);
    EXPECT_EQ(m_loop->Panel(1).Model().SortMode(), kSortName);
    // Ctrl+F6 sorts the active panel by size: the bigger file first.
    Run("<Ctrl-F6>");
    EXPECT_EQ(m_loop->Panel(0).Model().SortMode(), kSortSize);
    // Ctrl+F8 reverses the order, and again back.
    Run("<Ctrl-F8>");
    EXPECT_EQ(m_loop->Panel(0).Model().SortMode(), kSortReverseSize);
    Run("<Ctrl-F8>");
    EXPECT_EQ(m_loop->Panel(0).Model().SortMode(), kSortSize);
}

TEST_F(MainLoopTest, OptionsTogglesShowACheckMark) {
    EXPECT_FALSE(Options().Clock);
    Run("<F9>o<Down><Down><Down><Down><Down><Down><Enter>");
    EXPECT_TRUE(Options().Clock);
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<F9>o");
    ASSERT_TRUE(shown.Has("Clock")) << shown.dump;
    EXPECT_TRUE(shown.Has("Clock                   \u221A")) << shown.dump;
    EXPECT_TRUE(shown.Has("Full Screen             \u221A")) << shown.dump; // on by default
    EXPECT_TRUE(shown.Has("Tag Directories          ")) << shown.dump;
}

} // namespace
