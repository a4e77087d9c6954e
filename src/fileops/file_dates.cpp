/*
 * Converts between a time in seconds and the date dialog's fields, and applies a chosen
 * modification time to a path. DateFieldsFor and DateFieldsToTime use the same 12-hour rule, so
 * fields built by one read back to the same time through the other.
 */
#include "fileops/file_dates.h"

#include "foundation/time_stamp.h"

TDateFields DateFieldsFor(time_t seconds, int timeMode) {
    const TBrokenTime t = ToBrokenTime(TimeStampFromSeconds(seconds));
    TDateFields f;
    f.day = t.day;
    f.month = t.month;
    f.year = t.year;
    f.hour = t.hour;
    f.minute = t.minute;
    f.second = t.second;
    // Any mode but 24 is 12-hour: hour 0 shows as 12 am, 12 as 12 pm, 13 as 1 pm.
    if (timeMode != 24) {
        f.pm = t.hour >= 12;
        f.hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    }
    return f;
}

bool DateFieldsToTime(const TDateFields& fields, int timeMode, time_t& seconds) {
    TBrokenTime t;
    t.day = fields.day;
    t.month = fields.month;
    t.year = fields.year;
    t.hour = fields.hour;
    t.minute = fields.minute;
    t.second = fields.second;
    if (fields.second > 59) return false;
    if (timeMode != 24) {
        if (fields.hour < 1 || fields.hour > 12) return false;
        // 12 folds to 0 before pm adds 12, so 12 am gives 0 and 12 pm gives 12; 3 pm gives 3 + 12
        // = 15.
        t.hour = fields.hour % 12 + (fields.pm ? 12 : 0);
    }
    TTimeStamp stamp;
    if (!FromBrokenTime(t, stamp)) return false;
    seconds = stamp.sec;
    return true;
}

int SetFileDate(IFileChanges& fs, IChangeUi& ui, const std::string& path, time_t mtime,
                const struct timespec& now) {
    struct timespec times[2];
    times[0] = now;
    // Only whole microseconds of the access time are kept: 123456789 ns becomes 123456000.
    times[0].tv_nsec = now.tv_nsec / 1000 * 1000;
    times[1].tv_sec = mtime;
    times[1].tv_nsec = 0;
    return RetryLoop(
        ui, [&] { return fs.SetPathTimes(path, times); }, path);
}
