// The fields of the date and time dialog and the change they make: the
// fields hold a local date and time (in 12-hour mode the hour runs 1 to 12
// with am/pm beside it); on OK they become a time stamp through the local
// time zone, and each file gets that modification time and the current time
// as its access time, in microseconds as utimes takes them.
#pragma once

#include "fileops/file_changes.h"

#include <ctime>
#include <string>

struct TDateFields {
    int day = 1;
    int month = 1;
    int year = 1970;
    int hour = 0; // 0-23, or 1-12 in 12-hour mode
    int minute = 0;
    int second = 0;
    bool pm = false; // 12-hour mode only
};

// The fields showing `seconds` in local time; timeMode is 12 or 24.
TDateFields DateFieldsFor(time_t seconds, int timeMode);
// The time the fields name; false for a date or time that does not exist.
[[nodiscard]] bool DateFieldsToTime(const TDateFields& fields, int timeMode, time_t& seconds);

// Sets the modification time of path to mtime and its access time to now.
[[nodiscard]] int SetFileDate(IFileChanges& fs, IChangeUi& ui, const std::string& path,
                              time_t mtime, const struct timespec& now);
