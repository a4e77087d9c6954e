// Progress displays: the bar, the quiet first period, the refresh, the
// spinner and the file count.
#include "dialog_test_support.h"
#include "dialogs/progress.h"
#include "foundation/clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

// Builds the expected bar text: `full` solid blocks followed by `light` light-shade cells.
std::string Bar(int full, int light) {
    std::string s;
    for (int i = 0; i < full; ++i)
        s += "\u2588";
    for (int i = 0; i < light; ++i)
        s += "\u2591";
    return s;
}

// A fraction fed to the indicator and the number of solid cells it must draw in a 36-cell bar.
struct TBarCase {
    float fraction;
    int full;
};

class ProgressBar : public ::testing::TestWithParam<TBarCase> {};

// The indicator reads the float through a pointer when drawn. The solid count is the fraction
// times 36, truncated and clamped: 0.5 gives 18, 0.99 gives 35.64 and so 35, 1.7 clamps to 36, and
// -0.5 clamps to 0.
TEST_P(ProgressBar, FillsTheTruncatedShare) {
    THeadlessScreen screen;
    float fraction = GetParam().fraction;
    Dialog dialog(-1, -3, 40, 5);
    dialog.Add<ProgressIndicator>(1, 2, 36, &fraction);
    dialog.DrawAll();
    // The bar is placed at (1, 2) inside the dialog, so its screen position is read relative to
    // the dialog's origin.
    EXPECT_EQ(screen.Text(dialog.OriginX() + 1, dialog.OriginY() + 2, 36),
              Bar(GetParam().full, 36 - GetParam().full));
}

INSTANTIATE_TEST_SUITE_P(Fractions, ProgressBar,
                         ::testing::Values(TBarCase{0.5f, 18}, TBarCase{0.0f, 0},
                                           TBarCase{1.0f, 36}, TBarCase{1.7f, 36},
                                           TBarCase{-0.5f, 0}, TBarCase{0.99f, 35}));

// Poll with a limit instead of sleeping for a fixed time.
template <class F> bool WaitUntil(F ready, std::chrono::milliseconds limit = 5000ms) {
    // The deadline is fixed once, before polling starts; yield lets the progress thread run.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        // After the limit the wait returns false instead of hanging, and the caller's assertion
        // reports the screen dump.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(ProgressThread, ShortOperationsShowNothing) {
    THeadlessScreen screen;
    const std::string before = screen.Dump();
    const auto start = std::chrono::steady_clock::now();
    {
        // With the default options, no window may appear before one second has passed.
        DirReadProgress progress; // the real one-second quiet period
        // Report returns false while no cancel has been requested.
        EXPECT_FALSE(progress.Report(10));
        EXPECT_FALSE(progress.Shown());
    }
    // Destroying the progress before the quiet period ends must not block until that period runs
    // out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms) << "stopping does not wait";
    // Nothing was ever drawn, so the screen is identical to the snapshot.
    EXPECT_EQ(screen.Dump(), before);
}

TEST(ProgressThread, FileProgressAppearsAfterTheQuietPeriodAndFollowsTheCounters) {
    THeadlessScreen screen;
    const std::string before = screen.Dump();
    std::atomic<uint64_t> done{0};
    std::atomic<uint64_t> total{0};
    {
        // A 20 ms quiet period makes the window appear quickly. The counters are atomics shared
        // with the progress thread, which reads them on each refresh.
        FileReadProgress progress(done, total, U"Reading file", {20ms, 5ms});
        ASSERT_TRUE(WaitUntil([&] { return screen.Find("Reading file"); })) << screen.Dump();
        int column = 0, line = 0;
        ASSERT_TRUE(screen.Find("\u2591", &column, &line));
        EXPECT_EQ(line, (25 - 5) / 3 + 3);
        // With total still 0 the fraction is not computed from done, and the bar stays all light.
        EXPECT_EQ(screen.Text(column, line, 36), Bar(0, 36)) << "a total of 0 changes nothing";
        done = 50;
        total = 100;
        // 50 of 100 is half of 36 cells, so 18 are solid; the wait covers the next refresh picking
        // up the new counters.
        EXPECT_TRUE(WaitUntil([&] { return screen.Text(column, line, 36) == Bar(18, 18); }))
            << screen.Dump();
    }
    // Leaving the scope destroys the progress, which must restore the screen under the window.
    EXPECT_EQ(screen.Dump(), before) << "the dialog is removed when the operation ends";
}

TEST(ProgressThread, DirectoryProgressSpinsAndCounts) {
    THeadlessScreen screen;
    // Hour-long periods keep the thread from drawing on its own; each Update below draws one frame
    // by hand.
    DirReadProgress progress({std::chrono::hours(1), std::chrono::hours(1)});
    // The count from Report is what the "Files:" line shows.
    ASSERT_FALSE(progress.Report(1234));
    std::string spins;
    int column = 0, line = 0;
    for (int i = 0; i < 5; ++i) {
        progress.Update();
        ASSERT_TRUE(screen.Find("Reading directory:", &column, &line)) << screen.Dump();
        // The spinner cell is column + 19: the 18-character label, then one blank.
        spins += screen.Text(column + 19, line, 1);
    }
    EXPECT_EQ(spins, "-\\|/-");
    // The count is right-aligned so that label and number together fill 19 columns.
    EXPECT_EQ(screen.Text(column, line + 1, 19), "Files:         1234");
    // The hook is the callback form of Report; Esc queued on the screen makes it return true.
    std::function<bool(int64_t)> hook = progress.Hook();
    screen.Keys("<Esc>");
    EXPECT_TRUE(hook(5)) << "Esc cancels the reading";
}

TEST(ProgressThread, DirectoryProgressArmsTheBreakKey) {
    THeadlessScreen screen;
    // BreakRequest is process-wide state, so the test first checks it starts out idle.
    ASSERT_EQ(BreakRequest().load(), BreakState::Idle);
    {
        DirReadProgress progress({std::chrono::hours(1), std::chrono::hours(1)});
        // Constructing a directory progress arms the Break key when it was idle.
        EXPECT_EQ(BreakRequest().load(), BreakState::Armed);
        EXPECT_FALSE(progress.Report(1));
        BreakRequest().store(BreakState::Requested); // what the Break key does
        // Once the state is Requested, the next Report asks the caller to stop.
        EXPECT_TRUE(progress.Report(2));
    }
    // The progress puts the state back to Idle only because it was the one that armed it.
    EXPECT_EQ(BreakRequest().load(), BreakState::Idle) << "disarmed when the read ends";
    // An operation that armed it already keeps it armed after the read.
    BreakRequest().store(BreakState::Armed);
    { DirReadProgress progress({std::chrono::hours(1), std::chrono::hours(1)}); }
    // When the state was already Armed at construction, destruction leaves it armed for the outer
    // operation.
    EXPECT_EQ(BreakRequest().load(), BreakState::Armed);
    // The global state is reset so that later tests start idle.
    BreakRequest().store(BreakState::Idle);
}

// A question asked while the progress runs: the window goes away for it (the
// screen under it comes back) and returns at once when the answer is in.
TEST(ProgressThread, APauseHidesTheWindowUntilItEnds) {
    THeadlessScreen screen;
    const std::string before = screen.Dump();
    std::atomic<uint64_t> done{1}, total{2};
    // A zero quiet period shows the window almost at once; done 1 of total 2 keeps the bar half
    // full.
    FileReadProgress progress(done, total, U"Copying", {0ms, 5ms});
    ASSERT_TRUE(WaitUntil([&] { return screen.Find("Copying"); })) << screen.Dump();
    {
        // Pause returns a guard; the pause lasts until the guard is destroyed.
        auto pause = progress.Pause();
        EXPECT_TRUE(progress.Paused());
        EXPECT_EQ(screen.Dump(), before) << "the window is gone while the question is open";
        { auto nested = progress.Pause(); }
        EXPECT_TRUE(progress.Paused()) << "pauses nest";
        EXPECT_EQ(screen.Dump(), before);
    }
    EXPECT_FALSE(progress.Paused());
    // After the last guard ends, the window is drawn again on the next refresh.
    EXPECT_TRUE(WaitUntil([&] { return screen.Find("Copying"); })) << "back after the answer";
}

// The clock of the operation stops during a pause: elapsed time and the
// quiet period count only the time the operation really worked.
TEST(ProgressThread, ElapsedTimeLeavesPausesOut) {
    THeadlessScreen screen;
    // The virtual clock moves only when Advance is called, so the elapsed times below are exact.
    CVirtualClock clock;
    std::atomic<uint64_t> done{0}, total{0};
    // The third option member supplies the clock that the progress measures time with.
    FileReadProgress progress(done, total, U"Copying", {1000ms, 5ms, &clock});
    clock.Advance(900ms);
    EXPECT_EQ(progress.Elapsed(), 900ms);
    {
        auto pause = progress.Pause();
        clock.Advance(std::chrono::minutes(5)); // the user thinks it over
        // Five minutes spent paused do not count: elapsed stays at 900 ms.
        EXPECT_EQ(progress.Elapsed(), 900ms);
    }
    // 900 ms is still under the 1000 ms quiet period, so nothing has been shown yet.
    EXPECT_FALSE(progress.QuietPeriodOver());
    EXPECT_FALSE(progress.Shown());
    clock.Advance(150ms);
    EXPECT_EQ(progress.Elapsed(), 1050ms);
    // Another 150 ms brings working time to 1050 ms, past the quiet period. The window then
    // appears even though over five minutes passed on the clock.
    EXPECT_TRUE(progress.QuietPeriodOver());
    EXPECT_TRUE(WaitUntil([&] { return screen.Find("Copying"); })) << screen.Dump();
}

} // namespace
