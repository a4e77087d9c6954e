// The date and time dialog: fields from the file's time in the date order,
// 12-hour mode with am/pm, "Invalid date" keeping it open, the times on disk.
#include "dialog_screen_support.h"
#include "fileops/file_dates_dialog.h"
#include "panels/filter.h"

#include <fcntl.h>

namespace {

time_t MtimeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mtim.tv_sec;
}

} // namespace

TEST_F(FileDialogScreenTest, DateOfOneFileIn24HourMode) {
    WriteFile(m_dir / "f", "x");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}}; // 2023-11-14 22:13:20
    ASSERT_EQ(utimensat(AT_FDCWD, (m_dir / "f").c_str(), times, 0), 0);
    ReadPanel();
    CursorOn(L"f");
    Options().TimeMode = 24;
    const TDateFormat saved = FilterDateFormat();
    FilterDateFormat() = {2, L'-'};
    // Year field first: change the year to 2021 and the hour to 08.
    Script("", "<End><Backspace><Backspace>21<Tab><Tab><Tab><End><Backspace><Backspace>08<Enter>");
    FileDateCommand(m_panel, RealFileChanges(), m_ui);
    FilterDateFormat() = saved;
    EXPECT_TRUE(Seen("Change date of")) << m_seen;
    EXPECT_TRUE(Seen("Date   2023 -11 -14")) << m_seen;
    EXPECT_TRUE(Seen("Time   22 :13 :20")) << m_seen;
    EXPECT_FALSE(Seen("am")) << m_seen;
    EXPECT_EQ(MtimeOf(m_dir / "f"), 1636877600); // 2021-11-14 08:13:20
}

TEST_F(FileDialogScreenTest, DateInvalidKeepsTheDialogOpenThen12HourPm) {
    WriteFile(m_dir / "f", "x");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}}; // 2000-01-01 00:00
    ASSERT_EQ(utimensat(AT_FDCWD, (m_dir / "f").c_str(), times, 0), 0);
    ReadPanel();
    CursorOn(L"f");
    Options().TimeMode = 12;
    const TDateFormat saved = FilterDateFormat();
    FilterDateFormat() = {1, L'.'}; // day, month, year
    // Day 31, month 02: no such date.
    Script("<End><Backspace><Backspace>31<Tab><End><Backspace><Backspace>02<Enter>",
           "<Enter><Home><Del><Del>28<Tab><Tab><Tab><End><Backspace><Backspace>1<Tab><Tab><Tab>"
           "<Down><Enter>");
    FileDateCommand(m_panel, RealFileChanges(), m_ui);
    FilterDateFormat() = saved;
    EXPECT_TRUE(Seen("Invalid date")) << m_seen;
    // 28.02.2000 1 pm
    EXPECT_EQ(MtimeOf(m_dir / "f"), 951742800);
}
