/*
 * Converts between TTimeStamp and the system time types, broken-down local time, the packed date
 * and time, and text. Every path into TTimeStamp narrows the seconds to int32_t, and a nanosecond
 * count of a second or more becomes 0. Conversions to and from local time go through localtime_r
 * and mktime, so they follow the process time zone.
 */
#include "foundation/time_stamp.h"

#include "foundation/clock.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Clamps rather than wraps: a time_t of 2^31 becomes INT32_MAX, not a negative value.
int32_t ClampSeconds(time_t sec) noexcept {
    if (sec < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (sec > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(sec);
}

tm LocalTime(int32_t sec) noexcept {
    const time_t t = sec;
    tm result{};
    localtime_r(&t, &result);
    return result;
}

} // namespace

// A nanosecond count of 1000000000 or more is replaced by 0, not carried into the seconds.
TTimeStamp TimeStampFromSeconds(time_t sec, uint32_t nsec) noexcept {
    return TTimeStamp{nsec < 1000000000u ? nsec : 0u, ClampSeconds(sec)};
}

TTimeStamp TimeStampFromTimespec(const timespec& ts) noexcept {
    return TimeStampFromSeconds(ts.tv_sec, static_cast<uint32_t>(ts.tv_nsec));
}

// tm counts years from 1900 and months from 0, hence the offsets of 1900 and 1.
TBrokenTime ToBrokenTime(const TTimeStamp& stamp) noexcept {
    const tm t = LocalTime(stamp.sec);
    return TBrokenTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                       t.tm_min,         t.tm_sec,     stamp.nsec};
}

bool FromBrokenTime(const TBrokenTime& broken, TTimeStamp& stamp) noexcept {
    if (broken.month < 1 || broken.month > 12 || broken.day < 1 || broken.day > 31 ||
        broken.hour < 0 || broken.hour > 23 || broken.minute < 0 || broken.minute > 59 ||
        broken.second < 0 || broken.second > 60 || broken.year < 1900 || broken.year > 9999)
        return false;
    tm t{};
    t.tm_year = broken.year - 1900;
    t.tm_mon = broken.month - 1;
    t.tm_mday = broken.day;
    t.tm_hour = broken.hour;
    t.tm_min = broken.minute;
    t.tm_sec = broken.second;
    // -1 lets mktime decide whether daylight saving applies at that local time.
    t.tm_isdst = -1;
    const time_t sec = mktime(&t);
    // mktime rolls 31 February over into March; a day that moved did not exist.
    if (t.tm_mday != broken.day || t.tm_mon != broken.month - 1) return false;
    if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max())
        return false;
    stamp = TTimeStamp{broken.nsec < 1000000000u ? broken.nsec : 0u, static_cast<int32_t>(sec)};
    return true;
}

TPackedTime ToPackedTime(const TTimeStamp& stamp) noexcept {
    const tm t = LocalTime(stamp.sec);
    // A local year of 1980 + y packs as y. A time before 1980 gives the lowest value: day 1, month
    // 1, time 0.
    int year = t.tm_year + 1900 - 1980;
    // The packed year holds 0..127; earlier and later times are pinned to
    // the ends instead of wrapping into another century.
    if (year < 0) return TPackedTime{static_cast<uint16_t>(1 | 1 << 5), 0};
    if (year > 127) year = 127;
    TPackedTime packed;
    packed.date = static_cast<uint16_t>(t.tm_mday | (t.tm_mon + 1) << 5 | year << 9);
    // Seconds are stored halved, so 59 is stored as 29 and reads back as 58.
    packed.time = static_cast<uint16_t>(t.tm_sec / 2 | t.tm_min << 5 | t.tm_hour << 11);
    return packed;
}

TTimeStamp FromPackedTime(TPackedTime packed) noexcept {
    tm t{};
    // Fields are masked out as laid out in TPackedTime. tm_year counts from 1900, hence the + 80
    // for the packed base of 1980. mktime then normalises out-of-range fields, such as a day of 0.
    t.tm_sec = (packed.time & 0x1f) * 2;
    t.tm_min = (packed.time >> 5) & 0x3f;
    t.tm_hour = (packed.time >> 11) & 0x1f;
    t.tm_mday = packed.date & 0x1f;
    t.tm_mon = ((packed.date >> 5) & 0x0f) - 1;
    t.tm_year = ((packed.date >> 9) & 0x7f) + 80;
    t.tm_isdst = -1;
    return TimeStampFromSeconds(mktime(&t));
}

// Example: a nanosecond count of 500000000 prints as ".500000000", and the zero trimming leaves
// ".5". end stops at 1, so the dot itself is never cut.
Estring TimeStampText(const TTimeStamp& stamp) {
    const TBrokenTime b = ToBrokenTime(stamp);
    Estring text = Estring::Format("%04d-%02d-%02d %2d:%02d:%02d", b.year, b.month, b.day, b.hour,
                                   b.minute, b.second);
    if (stamp.nsec != 0) {
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, ".%09u", stamp.nsec % 1000000000u);
        int end = static_cast<int>(std::strlen(fraction));
        while (end > 1 && fraction[end - 1] == '0')
            --end;
        text.Append(fraction, end);
    }
    return text;
}

// The seconds and nanoseconds are combined into a single double.
double CurrentTimeSeconds() noexcept {
    const timespec ts = WallTimespec();
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TTimeStamp CurrentTimeStamp() noexcept {
    return TimeStampFromTimespec(WallTimespec());
}
