// Date fields in 12- and 24-hour mode, dates that do not exist, and setting
// the times on disk with a file that vanishes.
#include "change_test_support.h"
#include "fileops/file_dates.h"

#include <cerrno>

TEST(FileDates, FieldsAndBackInBothHourModes) {
    // TZ=UTC in the tests.
    struct Case {
        TDateFields fields;
        int timeMode;
        time_t expected;
    };
    // Offsets are seconds after 946684800: 12:30 pm is 12×3600+30×60 = 45000, and 1:00:05 pm is
    // 13×3600+5 = 46805. The last case is the final second of a leap day.
    const Case cases[] = {
        {{1, 1, 2000, 0, 0, 0, false}, 24, 946684800},
        {{1, 1, 2000, 12, 0, 0, false}, 12, 946684800},         // 12 am is midnight
        {{1, 1, 2000, 12, 30, 0, true}, 12, 946684800 + 45000}, // 12:30 pm
        {{1, 1, 2000, 1, 0, 5, true}, 12, 946684800 + 46805},   // 1 pm
        {{29, 2, 2024, 23, 59, 59, false}, 24, 1709251199},
    };
    for (const Case& c : cases) {
        time_t t = 0;
        // ASSERT stops the whole test at the first rejected case, instead of comparing a t that
        // was left at 0.
        ASSERT_TRUE(DateFieldsToTime(c.fields, c.timeMode, t)) << c.fields.hour;
        EXPECT_EQ(t, c.expected) << c.fields.hour << (c.fields.pm ? "pm" : "");
        // Converting back in the same mode must give the same hour and pm flag, so midnight stays
        // hour 12 without pm in 12-hour mode, not 0.
        const TDateFields back = DateFieldsFor(t, c.timeMode);
        EXPECT_EQ(back.hour, c.fields.hour);
        EXPECT_EQ(back.pm, c.fields.pm);
        EXPECT_EQ(back.day, c.fields.day);
    }
}

TEST(FileDates, DatesAndTimesThatDoNotExist) {
    // Each entry breaks one rule in 24-hour mode: 31 February, 29 February in a non-leap year,
    // month 13, day 0, hour 24, minute 60, second 60.
    const TDateFields invalid[] = {
        {31, 2, 2023, 0, 0, 0, false},  {29, 2, 2023, 0, 0, 0, false},
        {1, 13, 2023, 0, 0, 0, false},  {0, 1, 2023, 0, 0, 0, false},
        {1, 1, 2023, 24, 0, 0, false},  {1, 1, 2023, 10, 60, 0, false},
        {1, 1, 2023, 10, 0, 60, false},
    };
    for (const TDateFields& f : invalid) {
        time_t t = 0;
        EXPECT_FALSE(DateFieldsToTime(f, 24, t)) << f.day << "." << f.month << " " << f.hour;
    }
    // Hours that are valid in 24-hour mode are refused in 12-hour mode, where the hour must lie
    // between 1 and 12.
    time_t t = 0;
    EXPECT_FALSE(DateFieldsToTime({1, 1, 2023, 0, 0, 0, false}, 12, t)) << "hour 0 in 12-hour mode";
    EXPECT_FALSE(DateFieldsToTime({1, 1, 2023, 13, 0, 0, false}, 12, t));
}

TEST(FileDates, SetsModificationTimeAndAccessTimeNow) {
    CTempDir dir;
    WriteFile(dir / "f", "x");
    CScriptedUi ui;
    const struct timespec now = {1700000000, 123456789};
    // 0 means success. The new modification time is given in whole seconds, so its tv_nsec is
    // expected to be 0.
    EXPECT_EQ(SetFileDate(RealFileChanges(), ui, dir / "f", 946684800, now), 0);
    struct stat st {};
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 946684800);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1700000000);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456000) << "microseconds, as utimes takes them";
}

// An injected EACCES on one path and a path that does not exist each return their errno, and each
// is put to the scripted user once.
TEST(FileDates, VanishedAndRefusedFilesKeepTheirTimes) {
    CTempDir dir;
    WriteFile(dir / "keep", "x");
    struct stat before {};
    ASSERT_EQ(stat((dir / "keep").c_str(), &before), 0);
    CFaultyFs fs;
    fs.Inject(FsCall::SetPathTimes, EACCES, -1, dir / "keep");
    CScriptedUi ui;
    const struct timespec now = {1700000000, 0};
    EXPECT_EQ(SetFileDate(fs, ui, dir / "keep", 946684800, now), EACCES);
    EXPECT_EQ(SetFileDate(fs, ui, dir / "missing", 946684800, now), ENOENT);
    // One question per failure, in call order; the second carries ENOENT.
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[1].code, ENOENT);
    struct stat after {};
    ASSERT_EQ(stat((dir / "keep").c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_FALSE(Exists(dir / "missing"));
}
