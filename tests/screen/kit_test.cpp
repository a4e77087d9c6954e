// The screen-test kit itself: key scripts, rows and attributes, and the
// failure instead of a hang when the code under test runs out of keys.
#include "console/win.h"
#include "foundation/clock.h"
#include "screen_kit.h"

#include <gtest/gtest.h>

namespace {
// A tiny prompt in a framed window: typed characters echo until Enter or Esc.
std::u32string Prompt(CConsole& console) {
    Win w(console, -1, -2, 20, 3, 0x30, 0x3F);
    w.SetTitle(-1, " Name ");
    std::u32string typed;
    for (;;) {
        const TKeyCode key = console.GetKey();
        if (key == Key::Enter) return typed;
        if (key == Key::Esc) return U"";
        if (key == Key::Backspace && !typed.empty()) typed.pop_back();
        if (key >= 0x20 && key < 0x10000) typed += static_cast<char32_t>(key);
        w.WriteWide(0, 0, typed + U" ", 0x30);
    }
}
} // namespace

TEST(ScreenKit, KeyScriptsUseTheKeyTable) {
    std::vector<TScriptKey> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("<F7>a\xC3\xA9<Enter><Alt-X><Ctrl-1><Shift-Tab><lt><0x800001>", keys,
                               &error))
        << error;
    const std::vector<TKeyCode> codes = {
        Key::F7, 'a', 0xE9, Key::Enter, Key::AltLetter('x'), '1', Key::ShiftTab, '<', Key::Notify};
    ASSERT_EQ(keys.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(keys[i].code, codes[i]) << i;
    EXPECT_EQ(keys[4].modifiers, Mod::Alt);
    EXPECT_EQ(keys[5].modifiers, Mod::Ctrl);
    EXPECT_FALSE(ParseKeyScript("<Hyper-Q>", keys, &error));
    EXPECT_NE(error.find("Hyper-Q"), std::string::npos);
    EXPECT_FALSE(ParseKeyScript("<Alt-F", keys, &error));
}

TEST(ScreenKit, RunsCodeAgainstScriptedKeysAndReadsTheScreen) {
    THeadlessScreen screen(40, 10);
    screen.Keys("ab<Backspace>cd<Enter>");
    // Draw under the window so the restore can be seen.
    screen.Console().WriteString(0, 4, std::u32string(40, U'.'), 0x07);
    EXPECT_EQ(Prompt(screen.Console()), U"acd");
    EXPECT_EQ(screen.PendingEvents(), 0u);
    EXPECT_EQ(screen.Row(4), std::string(40, '.'));
    EXPECT_EQ(screen.Attrs(4, 10, 3), "070707");
}

TEST(ScreenKit, WaitingForAMissingKeyFailsInsteadOfHanging) {
    THeadlessScreen screen(40, 10);
    screen.Keys("xy");
    try {
        (void)Prompt(screen.Console());
        FAIL() << "the prompt returned without Enter";
    } catch (const TKeysExhausted& e) {
        // The message shows the screen as it was when the keys ran out.
        EXPECT_NE(std::string(e.what()).find("xy"), std::string::npos) << e.what();
    }
    // The window was destroyed by the unwinding: the screen is blank again.
    EXPECT_EQ(screen.RowTrimmed(4), "");
    EXPECT_FALSE(screen.Find("Name"));
}

TEST(ScreenKit, WindowRowsAndColoursAreReadable) {
    THeadlessScreen screen(40, 10);
    Win w(-1, -2, 20, 3, 0x30, 0x3F); // the kit installs its console as the program's
    w.SetTitle(-1, " Name ");
    int column = -1, line = -1;
    ASSERT_TRUE(screen.Find("Name", &column, &line));
    EXPECT_EQ(line, 3);
    EXPECT_EQ(screen.Text(10, 3, 20), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90"
                                      "\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90 Name "
                                      "\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90"
                                      "\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97");
    EXPECT_EQ(screen.Attrs(4, 10, 3), "3f3030");
    EXPECT_EQ(screen.AttrAt(31, 4), 0x08) << "shadow";
}

// Virtual time: a GetKey with a time-out lets its time pass on the screen's
// clock at once, keys and actions scheduled for later arrive when the clock
// gets there, and a wait for something that never comes ends in an error.
TEST(ScreenKit, TimedWaitsPassVirtualTimeWithoutSleeping) {
    THeadlessScreen screen;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(screen.Console().GetKey(nullptr, 5000), 0u) << "never counts as out of keys";
    EXPECT_EQ(screen.Clock().Elapsed(), std::chrono::seconds(5));
    EXPECT_EQ(WallSeconds(), 1423299903 + 5) << "the wall clock of the program moved with it";
    // A loop that polls, as a follow mode or a terminal loop does.
    screen.KeysAfter(std::chrono::milliseconds(1000), "x");
    int polls = 0;
    TKeyCode key = 0;
    while ((key = screen.Console().GetKey(nullptr, 100)) == 0)
        ++polls;
    EXPECT_EQ(key, static_cast<TKeyCode>('x'));
    EXPECT_EQ(polls, 9) << "nine empty polls of 100 ms, the key in the tenth";
    EXPECT_EQ(screen.Clock().Elapsed(), std::chrono::seconds(6));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3))
        << "no real waiting";
}

TEST(ScreenKit, AnEndlessWaitLetsScheduledTimePassInSlices) {
    THeadlessScreen screen;
    int idle = 0;
    screen.Console().SetIdleHook([&] { ++idle; });
    std::string seen;
    screen.After(std::chrono::milliseconds(1500), [&] { seen = "action ran"; });
    screen.KeysAfter(std::chrono::milliseconds(2500), "<Esc>");
    EXPECT_EQ(screen.Console().GetKey(), Key::Esc);
    EXPECT_EQ(seen, "action ran");
    EXPECT_EQ(screen.Clock().Elapsed(), std::chrono::milliseconds(2500));
    EXPECT_EQ(idle, 1 + 2) << "once before waiting, then after each full second";
    EXPECT_THROW(screen.Console().GetKey(), TKeysExhausted) << "nothing scheduled any more";
}

TEST(ScreenKit, WaitingForeverWithTimeOutsHitsTheTimeLimit) {
    THeadlessScreen screen;
    screen.SetTimeLimit(std::chrono::minutes(2));
    int polls = 0;
    EXPECT_THROW(
        {
            for (;;) {
                (void)screen.Console().GetKey(nullptr, 250);
                ++polls;
            }
        },
        TVirtualTimeExceeded);
    EXPECT_EQ(polls, 480);
}
