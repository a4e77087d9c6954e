// Time stamps and their conversions: TTimeStamp (seconds since 1970 plus
// nanoseconds, as stat reports a modification time), broken-down local time,
// the packed 16-bit date and time of FAT and ZIP, and the text form
// "YYYY-MM-DD hh:mm:ss[.fraction]". Local time follows the process time zone
// (TZ). Seconds outside the 32-bit range are clamped, never wrapped.
#pragma once

#include "foundation/estring.h"

#include <cstdint>
#include <ctime>

struct TTimeStamp {
    uint32_t nsec = 0;
    int32_t sec = 0;

    friend bool operator==(const TTimeStamp&, const TTimeStamp&) = default;
};

struct TBrokenTime {
    int year = 1970; // full year
    int month = 1;   // 1-12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    uint32_t nsec = 0;
};

// Packed PC date and time: date = day | month << 5 | (year - 1980) << 9,
// time = second / 2 | minute << 5 | hour << 11.
struct TPackedTime {
    uint16_t date = 0;
    uint16_t time = 0;
};

TTimeStamp TimeStampFromTimespec(const timespec& ts) noexcept;
TTimeStamp TimeStampFromSeconds(time_t sec, uint32_t nsec = 0) noexcept;

TBrokenTime ToBrokenTime(const TTimeStamp& stamp) noexcept;
// Through mktime with daylight saving left to the library. False when the
// date does not exist (31 February, month 13, ...) or lies outside the range
// of a time stamp; the stamp is then left unchanged.
[[nodiscard]] bool FromBrokenTime(const TBrokenTime& broken, TTimeStamp& stamp) noexcept;

TPackedTime ToPackedTime(const TTimeStamp& stamp) noexcept;
TTimeStamp FromPackedTime(TPackedTime packed) noexcept;

// "%04d-%02d-%02d %2d:%02d:%02d", then "." and the nanoseconds without
// trailing zeros when they are not 0.
Estring TimeStampText(const TTimeStamp& stamp);

// The wall clock in use (foundation/clock.h) in seconds.
double CurrentTimeSeconds() noexcept;
TTimeStamp CurrentTimeStamp() noexcept;
