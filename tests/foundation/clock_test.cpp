// The replaceable clocks: a virtual clock moves only when advanced, keeps
// monotonic and wall time in step, and an override puts the previous clocks
// back when it ends.
#include "foundation/clock.h"
#include "foundation/time_stamp.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced) {
    CVirtualClock clock(1000);
    const auto start = clock.Now();
    EXPECT_EQ(clock.Now(), start);
    clock.Advance(1500ms);
    clock.Advance(-5s); // time never runs backwards
    EXPECT_EQ(clock.Now() - start, 1500ms);
    EXPECT_EQ(clock.Elapsed(), 1500ms);
    EXPECT_EQ(clock.Wall().Now().time_since_epoch(), 1000s + 1500ms);
}

TEST(Clock, OverrideInstallsAndRestores) {
    IMonotonicClock* const systemMonotonic = &MonotonicClock();
    IWallClock* const systemWall = &WallClock();
    CVirtualClock outer(1423299903), inner(86400);
    {
        TClockOverride a(outer);
        EXPECT_EQ(WallSeconds(), 1423299903);
        EXPECT_EQ(TimeStampText(CurrentTimeStamp()), "2015-02-07  9:05:03") << "TZ=UTC";
        {
            TClockOverride b(nullptr, &inner.Wall()); // only the wall clock
            EXPECT_EQ(WallSeconds(), 86400);
            EXPECT_EQ(&MonotonicClock(), &outer);
        }
        outer.Advance(2500ms);
        EXPECT_EQ(WallSeconds(), 1423299905);
        EXPECT_EQ(WallTimespec().tv_nsec, 500000000);
        EXPECT_DOUBLE_EQ(CurrentTimeSeconds(), 1423299905.5);
    }
    EXPECT_EQ(&MonotonicClock(), systemMonotonic);
    EXPECT_EQ(&WallClock(), systemWall);
}

} // namespace
