// The cancellation guard: it arms the break request for its lifetime, the
// Break key (through the real key path) and Esc cancel, the answer sticks,
// guards nest, and Esc is left alone while the guard is told not to look.
#include "console/cancel_guard.h"
#include "console/key_codes.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

namespace {

// Sends Break through HandleKey, the path a real key press takes, rather than queueing an event.
void PressBreak(CConsole& console) {
    console.HandleKey({kBreakKeyval, 0, 127, true, 0});
}

// Queues a key event directly, where Cancelled meets it when it reads pending keys.
void PushKey(CConsole& console, TKeyCode code) {
    CConsole::TEvent e;
    e.code = static_cast<int32_t>(code);
    console.Events().Push(e);
}

// BreakRequest is shared state moving between Idle, Armed and Requested. A Break while Idle is
// ignored, building a guard arms it, and destroying that guard returns it to Idle.
TEST(CancelGuard, BreakCountsOnlyWhileAGuardLives) {
    TConsoleFixture f;
    ASSERT_EQ(BreakRequest().load(), BreakState::Idle);
    PressBreak(*f.console);
    EXPECT_EQ(BreakRequest().load(), BreakState::Idle) << "nothing armed: Break does nothing";
    {
        CCancelGuard cancel(*f.console);
        EXPECT_EQ(BreakRequest().load(), BreakState::Armed);
        EXPECT_FALSE(cancel.Cancelled());
        PressBreak(*f.console);
        EXPECT_TRUE(cancel.Cancelled());
        // Once the Break has been seen, every later Cancelled call stays true.
        EXPECT_TRUE(cancel.Cancelled()) << "the answer sticks";
        EXPECT_TRUE(cancel.WasCancelled());
    }
    EXPECT_EQ(BreakRequest().load(), BreakState::Idle) << "the guard that armed it disarms it";
}

// Only the guard that armed the request disarms it. After the inner guard ends the state stays
// Requested, so the outer guard reports the same Break.
TEST(CancelGuard, NestedGuardsShareOneBreak) {
    TConsoleFixture f;
    CCancelGuard outer(*f.console);
    {
        CCancelGuard inner(*f.console);
        PressBreak(*f.console);
        EXPECT_TRUE(inner.Cancelled());
    }
    EXPECT_EQ(BreakRequest().load(), BreakState::Requested) << "the inner guard did not arm it";
    EXPECT_TRUE(outer.Cancelled()) << "a Break stops the whole operation";
}

// Cancelled reads pending keys: 'a' is taken and ignored, while Esc cancels.
TEST(CancelGuard, EscCancelsAndOtherKeysAreUsedUp) {
    TConsoleFixture f;
    CCancelGuard cancel(*f.console);
    PushKey(*f.console, 'a');
    EXPECT_FALSE(cancel.Cancelled());
    EXPECT_FALSE(f.console->IsKeyPending()) << "a key met on the way is taken";
    PushKey(*f.console, Key::Esc);
    EXPECT_TRUE(cancel.Cancelled());
}

TEST(CancelGuard, EscIsLeftAloneWhileTheGuardMustNotLook) {
    TConsoleFixture f;
    bool look = false;
    // The predicate decides whether Cancelled may read keys. While it returns false, the Esc stays
    // queued.
    CCancelGuard cancel(*f.console, [&look] { return look; });
    PushKey(*f.console, Key::Esc);
    EXPECT_FALSE(cancel.Cancelled());
    EXPECT_TRUE(f.console->IsKeyPending()) << "typed ahead, kept for later";
    look = true;
    EXPECT_TRUE(cancel.Cancelled());
}

// Break arrives through the shared request, not the key queue, so a predicate returning false does
// not hide it.
TEST(CancelGuard, BreakCountsEvenWhileEscIsNotLookedFor) {
    TConsoleFixture f;
    CCancelGuard cancel(*f.console, [] { return false; });
    PressBreak(*f.console);
    EXPECT_TRUE(cancel.Cancelled());
}

TEST(CancelChecks, NeverAndAfter) {
    EXPECT_FALSE(NeverCancel().Cancelled());
    // CCancelAfter(2) answers false on the first two calls and true from the third on. Asked
    // counts every call, four here.
    CCancelAfter after(2);
    EXPECT_FALSE(after.Cancelled());
    EXPECT_FALSE(after.Cancelled());
    EXPECT_TRUE(after.Cancelled());
    EXPECT_TRUE(after.Cancelled());
    EXPECT_EQ(after.Asked(), 4);
}

} // namespace
