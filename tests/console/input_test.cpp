// The event queue, GetKey and the translation of front-end input.
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
// Only the code and modifiers are set; the other fields keep the TEvent defaults.
CConsole::TEvent KeyEvent(int code, int modifiers = 0) {
    CConsole::TEvent e;
    e.code = code;
    e.modifiers = modifiers;
    return e;
}
using Clock = std::chrono::steady_clock;
// Uses the steady clock, so wall-clock changes cannot distort the measured time.
long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}
} // namespace

TEST(EventQueue, PopHonoursItsTimeOut) {
    CConsole::CEventQueue q;
    auto start = Clock::now();
    EXPECT_FALSE(q.Pop(0).has_value());
    // The 50 and 75 ms bounds leave room for scheduler delay around the 0 and 80 ms time-outs.
    EXPECT_LT(MsSince(start), 50);
    start = Clock::now();
    EXPECT_FALSE(q.Pop(80).has_value());
    EXPECT_GE(MsSince(start), 75);
    q.Push(KeyEvent(1));
    q.Push(KeyEvent(2));
    // Events come out in push order. kWaitForever returns at once when an event is already queued.
    EXPECT_EQ(q.Pop(0)->code, 1);
    EXPECT_EQ(q.Pop(kWaitForever)->code, 2);
}

TEST(EventQueue, AWaitingPopWakesForAnotherThreadsPush) {
    CConsole::CEventQueue q;
    std::thread producer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        q.Push(KeyEvent(42));
    });
    // The 10 s limit must not be reached: the pop has to wake on the push after about 20 ms.
    const auto e = q.Pop(10000);
    // Joined before asserting, since an ASSERT failure would otherwise destroy a joinable
    // std::thread, which calls std::terminate.
    producer.join();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code, 42);
}

TEST(GetKey, ReportsEachModifierChangeOnce) {
    TConsoleFixture f;
    // Alt pressed and released alone.
    f.console->HandleKey({0xFFE9, 0, 64, true, 0});
    f.console->HandleKey({0xFFE9, 8, 64, false, 0});
    // An ordinary key's release queues nothing, so the third GetKey finds the queue empty.
    f.console->HandleKey({'x', 0, 53, false, 0}); // ordinary release: nothing
    TMouseRecord m;
    EXPECT_EQ(f.console->GetKey(&m, 0), Key::ModifierChange);
    EXPECT_EQ(m.modifiers, Mod::Alt);
    EXPECT_EQ(f.console->GetKey(&m, 0), Key::ModifierChange);
    EXPECT_EQ(m.modifiers, 0u);
    EXPECT_EQ(f.console->GetKey(&m, 0), 0u);
    // The final 0 from the empty queue is not counted as a returned key.
    EXPECT_EQ(f.console->KeysReturned(), 2u);
}

TEST(GetKey, KeysCommitsCloseAndNotifications) {
    TConsoleFixture f;
    // Shift+a is left for the input method rather than queued.
    f.console->HandleKey({'a', 1, 38, true, 0}); // Shift+a: for the input method
    EXPECT_TRUE(f.console->Events().Empty());
    EXPECT_TRUE(f.console->HandleKeyNeedsInputMethod({'a', 1, 38, true, 0}));
    // The commit yields one code per character: 0x41, then 0xE4.
    f.console->HandleCommit("A\xC3\xA4");
    f.console->HandleKey({'x', 8, 53, true, 0});
    f.console->HandleClose();
    CConsole::TEvent notify;
    notify.type = CConsole::kEventNotify;
    f.console->Events().Push(notify);
    TMouseRecord m;
    EXPECT_EQ(f.console->GetKey(&m, 0), 0x41u);
    EXPECT_EQ(m.character, U'A');
    EXPECT_EQ(f.console->GetKey(&m, 0), 0xE4u);
    EXPECT_EQ(f.console->GetKey(&m, 0), Key::AltLetter('x'));
    EXPECT_EQ(m.character, U'x');
    EXPECT_EQ(m.modifiers, Mod::Alt);
    EXPECT_EQ(f.console->GetKey(&m, 0), Key::F10) << "closing the window is F10";
    EXPECT_EQ(m.modifiers, 0u);
    EXPECT_EQ(f.console->GetKey(&m, 0), Key::Notify);
}

TEST(GetKey, WaitsInSlicesAndCallsTheIdleHook) {
    TConsoleFixture f;
    int idle = 0;
    f.console->SetIdleHook([&] { ++idle; });
    // With an empty queue and a 30 ms limit, GetKey returns 0 after calling the idle hook once.
    EXPECT_EQ(f.console->GetKey(nullptr, 30), 0u);
    EXPECT_EQ(idle, 1);
    // Headless: waiting without limit calls the starvation handler instead of hanging.
    f.console->SetStarvationHandler([&] { f.console->Events().Push(KeyEvent(0x1B)); });
    // GetKey with no limit returns the Escape the handler pushed. With the handler cleared, it
    // returns 0.
    EXPECT_EQ(f.console->GetKey(), 0x1Bu);
    f.console->SetStarvationHandler({});
    EXPECT_EQ(f.console->GetKey(), 0u);
}

TEST(GetKey, MouseEventsBecomeMouseRecords) {
    TConsoleFixture f;
    const int W = CHeadlessFrontend::kCellWidth, H = CHeadlessFrontend::kCellHeight;
    using BK = CConsole::ButtonKind;
    f.console->HandleButton(BK::Press, 1, 3 * W + 7, 2 * H, 0);
    f.console->HandleButton(BK::DoublePress, 1, 0, 0, 0);
    f.console->HandleButton(BK::DoublePress, 3, 0, 0, 0);
    // A motion with button mask 2 held becomes a right drag at (5, 5).
    f.console->HandleMotion(5 * W, 5 * H, 0, 2);
    f.console->HandleButton(BK::Release, 1, 0, 0, 0);
    f.console->HandleButton(BK::Release, 3, 0, 0, 0);
    // The wheel record carries its own step (-1) and the cell (1, 1) of its pointer position.
    f.console->HandleWheel(-1, W, H, 0);
    f.console->HandleButton(BK::Press, 2, 0, 0, 0); // middle button: no record
    f.console->HandleMotion(0, 0, 0, 0);            // motion without a button: no record
    struct TExpect {
        int action, column, line, wheel;
    };
    const TExpect expected[] = {{kMouseLeftPress, 3, 2, 0},   {kMouseLeftDoubleClick, 0, 0, 0},
                                {kMouseRightPress, 0, 0, 0},  {kMouseRightDrag, 5, 5, 0},
                                {kMouseLeftRelease, 0, 0, 0}, {kMouseRightRelease, 0, 0, 0},
                                {kMouseWheel, 1, 1, -1}};
    for (const TExpect& e : expected) {
        TMouseRecord m;
        ASSERT_EQ(f.console->GetKey(&m, 0), Key::Mouse);
        EXPECT_EQ(m.action, e.action);
        EXPECT_EQ(m.column, e.column);
        EXPECT_EQ(m.line, e.line);
        EXPECT_EQ(m.wheel, e.wheel);
    }
    // No record is left behind the seven, since the middle press and the buttonless motion queued
    // nothing.
    EXPECT_EQ(f.console->GetKey(nullptr, 0), 0u);
    EXPECT_EQ(f.console->GetKey(nullptr, 0), 0u);
}

TEST(Input, EscapePendingAndBreakRequest) {
    TConsoleFixture f;
    EXPECT_FALSE(f.console->IsEscapePending());
    f.console->Events().Push(KeyEvent('q'));
    EXPECT_TRUE(f.console->IsKeyPending());
    EXPECT_FALSE(f.console->IsEscapePending());
    f.console->Events().Push(KeyEvent(0x1B));
    EXPECT_TRUE(f.console->IsEscapePending());
    EXPECT_FALSE(f.console->IsKeyPending());

    // BreakRequest is process-wide, so it is reset before use and again at the end to keep other
    // tests unaffected.
    BreakRequest() = BreakState::Idle;
    f.console->HandleKey({kBreakKeyval, 0, 127, true, 0});
    EXPECT_EQ(BreakRequest().load(), BreakState::Idle) << "Break does nothing unless armed";
    BreakRequest() = BreakState::Armed;
    // An armed Break becomes a request and is not queued as a key.
    f.console->HandleKey({kBreakKeyval, 0, 127, true, 0});
    EXPECT_EQ(BreakRequest().load(), BreakState::Requested);
    EXPECT_TRUE(f.console->Events().Empty());
    BreakRequest() = BreakState::Idle;
}

TEST(Input, KeysGoToAnAttachedTerminalSession) {
    struct TSession : ITerminalSession {
        std::vector<TKeyCode> keys;
        std::u32string chars;
        void WriteText(std::string_view) override {}
        void Key(TKeyCode code, uint32_t) override { keys.push_back(code); }
        void Character(char32_t ch) override { chars += ch; }
    } session;
    TConsoleFixture f;
    // With a session attached, the Up key and the committed text go to it, and so does the left
    // press, which appears neither in the session's keys nor in the queue.
    f.console->SetTerminalSession(&session);
    f.console->HandleKey({0xFF52, 0, 111, true, 0});
    f.console->HandleCommit("ok");
    f.console->HandleButton(CConsole::ButtonKind::Press, 1, 0, 0, 0);
    f.console->HandleWheel(1, 0, 0, 0);
    EXPECT_EQ(session.keys, std::vector<TKeyCode>{Key::Up});
    EXPECT_EQ(session.chars, U"ok");
    ASSERT_EQ(f.console->Events().Size(), 1u) << "only the wheel event is queued";
    EXPECT_EQ(f.console->Events().Pop(0)->type, CConsole::kEventWheel);
}
