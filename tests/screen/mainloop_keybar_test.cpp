// The function-key bar: the label set for each modifier state, and clicks
// on its slots turned into function keys.
#include "mainloop_fixture.h"

#include "console/key_table.h"
#include "shell/key_bar.h"

namespace {

TEST_F(MainLoopTest, KeyBarFollowsTheModifierState) {
    struct Case {
        uint32_t mods;
        std::array<const char*, 10> labels;
    };
    const Case cases[] = {
        {0,
         {"1Help", "2Menu", "3View", "4Edit", "5Copy", "6RenMov", "7Mkdir", "8Delete", "9PullDn",
          "10Quit"}},
        {Mod::Alt,
         {"1Left", "2Right", "3View..", "4Edit..", "5DStore", "6Object", "7Find", "8Histry",
          "9EGA Ln", "10Tree"}},
        {Mod::Ctrl,
         {"1Left", "2Right", "3Name", "4Exten", "5Time", "6Size", "7Unsort", "8Revers", "9", "10"}},
        {Mod::Ctrl | Mod::Alt, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {Mod::Shift,
         {"1Manual", "2MnMenu", "3View..", "4Edit..", "5Copy", "6Rename", "7MkArch", "8DelOne",
          "9SavSet", "10MenuRe"}},
        {Mod::Shift | Mod::Alt,
         {"1Brief", "2Full", "3Wide", "4BriefW", "5Unix", "6", "7FindRC", "8DirHst", "9ColChg",
          "10"}},
        {Mod::Shift | Mod::Ctrl,
         {"1LWide", "2RWide", "3View..", "4Edit..", "5SymLnk", "6", "7", "8", "9Sync", "10"}},
        {Mod::Shift | Mod::Ctrl | Mod::Alt, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const Case& c : cases) {
        TMouseRecord m;
        m.modifiers = c.mods;
        m_loop->Dispatch(Key::ModifierChange, m);
        for (int i = 0; i < 10; ++i) {
            const std::string label = c.labels[static_cast<size_t>(i)];
            // The label at its slot, the rest of the slot blank.
            std::string slot = m_screen.Text(i * 8, 24, 8);
            slot.erase(slot.find_last_not_of(' ') + 1);
            EXPECT_EQ(slot, label) << "modifiers " << c.mods << " slot " << i;
        }
    }
    // NumLock does not count.
    TMouseRecord m;
    m.modifiers = Mod::NumLock;
    m_loop->Dispatch(Key::ModifierChange, m);
    EXPECT_EQ(m_screen.Text(0, 24, 5), "1Help");
}

TEST_F(MainLoopTest, HoldingCtrlInTheLoopShowsTheCtrlSetAndReleasingRestoresIt) {
    m_screen.Key(0, Mod::Ctrl); // a modifier key alone
    Run("");
    EXPECT_EQ(m_screen.Text(16, 24, 5), "3Name") << m_screen.Dump();
    m_screen.Key(0, 0);
    Run("");
    EXPECT_EQ(m_screen.Text(16, 24, 5), "3View") << m_screen.Dump();
}

TEST_F(MainLoopTest, ModifierReleasedInsideACommandRestoresTheBarAfterIt) {
    // Shift+F10 opens the menu with Shift held; Shift is let go while the
    // menu reads keys, so the loop never sees the change itself.
    m_screen.Keys("<Shift-F10>");
    m_screen.Key(Key::ModifierChange, 0);
    Run("<Esc>");
    EXPECT_EQ(m_screen.Text(0, 24, 5), "1Help") << m_screen.Dump();
}

TEST_F(MainLoopTest, ModifierKeysThroughTheKeyPathChangeTheBar) {
    // Raw key events as the window hands them over (state from before each).
    auto key = [this](uint32_t keyval, uint32_t state, bool press) {
        TKeyInput in;
        in.keyval = keyval;
        in.gdkState = state;
        in.hardwareKeycode = 37;
        in.press = press;
        m_screen.Console().HandleKey(in);
    };
    key(0xFFE3, 0, true); // Control_L down
    Run("");
    EXPECT_EQ(m_screen.Text(16, 24, 5), "3Name") << m_screen.Dump();
    key(0xFFE3, GdkState::Control, false);
    Run("");
    EXPECT_EQ(m_screen.Text(16, 24, 5), "3View") << m_screen.Dump();
    // Shift, then Alt, which arrives as Meta_L while Shift is held.
    key(0xFFE1, 0, true);
    key(0xFFE7, GdkState::Shift, true);
    Run("");
    EXPECT_EQ(m_screen.Text(0, 24, 6), "1Brief") << m_screen.Dump();
}

TEST(KeyBarMouse, SlotsAndButtons) {
    // Slot width 8 on 80 columns; (column + 1) / 8, capped at 9.
    EXPECT_EQ(KeyBarSlot(0, 80), 0);
    EXPECT_EQ(KeyBarSlot(6, 80), 0);
    EXPECT_EQ(KeyBarSlot(7, 80), 1);
    EXPECT_EQ(KeyBarSlot(79, 80), 9);
    EXPECT_EQ(KeyBarSlot(131, 132), 9);
    EXPECT_EQ(KeyBarKey(5, true, 0), 0x1006Du);           // right button: Alt+F6
    EXPECT_EQ(KeyBarKey(5, false, Mod::Alt), 0x1006Du);   // Alt held
    EXPECT_EQ(KeyBarKey(5, false, Mod::Shift), 0x30059u); // Shift+F6
    EXPECT_EQ(KeyBarKey(5, false, Mod::Ctrl), 0x10063u);  // Ctrl+F6
    EXPECT_EQ(KeyBarKey(5, false, 0), 0x10040u);          // F6
}

TEST(KeyBarMouse, PressAndReleaseMustNameTheSameKey) {
    THeadlessScreen screen;
    CKeyBar bar(screen.Console());
    auto at = [](int action, int column) {
        TMouseRecord m;
        m.action = action;
        m.column = column;
        m.line = 24;
        return m;
    };
    EXPECT_EQ(bar.Mouse(at(kMouseRightPress, 43)), 0u); // a press only remembers
    EXPECT_EQ(bar.Mouse(at(kMouseRightRelease, 43)), 0x1006Du);
    EXPECT_EQ(bar.Mouse(at(kMouseLeftPress, 10)), 0u);
    EXPECT_EQ(bar.Mouse(at(kMouseLeftRelease, 30)), 0u); // released on another slot
    EXPECT_EQ(bar.Mouse(at(kMouseLeftRelease, 10)), 0u); // no press before it
}

TEST_F(MainLoopTest, ClickOnTheQuitSlotQuits) {
    m_screen.Click(75, 24);
    Run("");
    EXPECT_TRUE(m_loop->QuitRequested());
}

TEST_F(MainLoopTest, APressOnTheBarReleasedElsewhereIsForgotten) {
    auto event = [](int type, int button, int column, int line) {
        CConsole::TEvent e;
        e.type = type;
        e.code = button;
        e.column = column;
        e.line = line;
        return e;
    };
    // Press on "10Quit", release in the panel, then a click that starts in
    // the panel and ends on "10Quit": no key is named by a pair on the bar.
    m_screen.PushEvent(event(CConsole::kEventPress, 1, 75, 24));
    m_screen.PushEvent(event(CConsole::kEventRelease, 1, 10, 5));
    m_screen.PushEvent(event(CConsole::kEventPress, 1, 10, 5));
    m_screen.PushEvent(event(CConsole::kEventRelease, 1, 75, 24));
    Run("");
    EXPECT_FALSE(m_loop->QuitRequested());
}

} // namespace
