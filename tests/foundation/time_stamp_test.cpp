// Time-stamp conversions and the text form, in UTC (as the tests run) and in
// a zone with daylight saving where the zone data is installed.
#include "foundation/time_stamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// Switches the process time zone for one test and restores it afterwards.
class ZoneGuard {
public:
    // Remembers whether TZ was set and its old value before overriding it; tzset makes the C
    // library reread the zone.
    explicit ZoneGuard(const char* zone) {
        const char* old = getenv("TZ");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back the old TZ, or removes it if there was none, so later tests keep the zone they
    // started with.
    ~ZoneGuard() {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Separates an unset TZ from one set to an empty value.
    bool m_had = false;
    std::string m_old;
};

// Seconds since the epoch in UTC, the base for several cases below.
constexpr int32_t k20150207_090503 = 1423299903; // 2015-02-07 09:05:03 UTC

// The hour is padded with a space to two columns. The fraction appears only when nonzero, with
// trailing zeros removed, up to nine digits. A second count of -1 shows that times before the
// epoch work.
TEST(TimeStampTest, TextFormPadsTheHourAndTrimsTheFraction) {
    ZoneGuard utc("UTC");
    struct Case {
        uint32_t nsec;
        int32_t sec;
        const char* text;
    } cases[] = {
        {0, k20150207_090503, "2015-02-07  9:05:03"},
        {500000000, k20150207_090503, "2015-02-07  9:05:03.5"},
        {123456789, k20150207_090503, "2015-02-07  9:05:03.123456789"},
        {1, k20150207_090503, "2015-02-07  9:05:03.000000001"},
        {0, 0, "1970-01-01  0:00:00"},
        {0, 1423299903 + 14 * 3600, "2015-02-07 23:05:03"},
        {0, -1, "1969-12-31 23:59:59"},
    };
    for (const Case& k : cases)
        EXPECT_STREQ(TimeStampText(TTimeStamp{k.nsec, k.sec}).Text(), k.text);
}

// nsec passes through ToBrokenTime and back unchanged; month is 1-based and year is the full year.
TEST(TimeStampTest, BrokenDownTimeRoundTrips) {
    ZoneGuard utc("UTC");
    const TBrokenTime b = ToBrokenTime(TTimeStamp{42, k20150207_090503});
    EXPECT_EQ(b.year, 2015);
    EXPECT_EQ(b.month, 2);
    EXPECT_EQ(b.day, 7);
    EXPECT_EQ(b.hour, 9);
    EXPECT_EQ(b.minute, 5);
    EXPECT_EQ(b.second, 3);
    EXPECT_EQ(b.nsec, 42u);
    TTimeStamp back;
    ASSERT_TRUE(FromBrokenTime(b, back));
    EXPECT_EQ(back, (TTimeStamp{42, k20150207_090503}));
}

// FromBrokenTime refuses out-of-range fields, days not in the month and a year past what the
// 32-bit second count can hold. On refusal it leaves the output untouched.
TEST(TimeStampTest, DatesThatDoNotExistAreRefused) {
    ZoneGuard utc("UTC");
    const TTimeStamp untouched{7, 7};
    for (TBrokenTime b :
         {TBrokenTime{2015, 2, 29, 0, 0, 0, 0}, TBrokenTime{2015, 13, 1, 0, 0, 0, 0},
          TBrokenTime{2015, 4, 31, 0, 0, 0, 0}, TBrokenTime{2015, 1, 1, 24, 0, 0, 0},
          TBrokenTime{2015, 0, 1, 0, 0, 0, 0}, TBrokenTime{2200, 1, 1, 0, 0, 0, 0}}) {
        TTimeStamp stamp = untouched;
        EXPECT_FALSE(FromBrokenTime(b, stamp)) << b.year << "-" << b.month << "-" << b.day;
        EXPECT_EQ(stamp, untouched);
    }
    TTimeStamp leap;
    EXPECT_TRUE(FromBrokenTime(TBrokenTime{2016, 2, 29, 12, 0, 0, 0}, leap));
}

// The date holds the day in bits 0-4, the month from bit 5 and the years since 1980 from bit 9.
// The time holds seconds / 2 in bits 0-4, minutes from bit 5 and hours from bit 11. Halving 3
// seconds gives 1, so the round trip comes back one second early.
TEST(TimeStampTest, PackedDateAndTimeUseTheFatLayout) {
    ZoneGuard utc("UTC");
    const TPackedTime packed = ToPackedTime(TTimeStamp{0, k20150207_090503});
    EXPECT_EQ(packed.date, 7 | 2 << 5 | (2015 - 1980) << 9);
    EXPECT_EQ(packed.time, 3 / 2 | 5 << 5 | 9 << 11);
    EXPECT_EQ(FromPackedTime(packed), (TTimeStamp{0, k20150207_090503 - 1}))
        << "two-second resolution";
    // Before 1980 the packed form cannot say it: pinned to the first day.
    const TPackedTime early = ToPackedTime(TTimeStamp{0, 0});
    EXPECT_EQ(early.date, 1 | 1 << 5);
}

// Skips when the zone data is missing. Text and packed forms use local time, so the UTC stamp
// shows an hour later in winter. The packed summer time stores the local hour 12 and survives the
// round trip because its seconds are even.
TEST(TimeStampTest, LocalTimeFollowsTheZoneWithDaylightSaving) {
    if (access("/usr/share/zoneinfo/Europe/Berlin", R_OK) != 0)
        GTEST_SKIP() << "no zone data for Europe/Berlin";
    ZoneGuard berlin("Europe/Berlin");
    EXPECT_STREQ(TimeStampText(TTimeStamp{0, k20150207_090503}).Text(), "2015-02-07 10:05:03");
    TTimeStamp summer;
    ASSERT_TRUE(FromBrokenTime(TBrokenTime{2015, 7, 1, 12, 0, 0, 0}, summer));
    EXPECT_EQ(summer.sec, 1435744800) << "12:00 CEST is 10:00 UTC";
    const TPackedTime packed = ToPackedTime(summer);
    EXPECT_EQ(packed.time >> 11, 12);
    EXPECT_EQ(FromPackedTime(packed), summer);
}

// Compares CurrentTimeSeconds with time(). Conversion from time_t clamps to the int32_t range in
// both directions.
TEST(TimeStampTest, ClockAndClamping) {
    const double before = static_cast<double>(time(nullptr));
    const double now = CurrentTimeSeconds();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 5);
    EXPECT_EQ(TimeStampFromSeconds(static_cast<time_t>(1) << 40).sec, INT32_MAX)
        << "clamped, not wrapped";
    EXPECT_EQ(TimeStampFromSeconds(-(static_cast<time_t>(1) << 40)).sec, INT32_MIN);
}

} // namespace
