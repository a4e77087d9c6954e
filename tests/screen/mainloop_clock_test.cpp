// The clock text (12/24 hour, the blinking separator) and where the clock
// is drawn; the history file named after the configuration file; start
// directories made absolute.
#include "mainloop_fixture.h"

#include "shell/clock.h"
#include "shell/file_manager.h"

#include <regex>

namespace {

TEST(Clock, TextByModeHourAndSecond) {
    struct TCase {
        int hour, minute, second;
        bool twentyFour;
        const char* text;
    } const cases[] = {
        {0, 5, 0, true, " 0:05"},    {13, 45, 1, true, "13 45"},   {23, 59, 58, true, "23:59"},
        {0, 5, 0, false, "12:05a"},  {11, 59, 3, false, "11 59a"}, {12, 0, 0, false, "12:00p"},
        {13, 7, 0, false, " 1:07p"}, {23, 30, 9, false, "11 30p"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ClockText(c.hour, c.minute, c.second, c.twentyFour), c.text)
            << c.hour << ":" << c.minute << ":" << c.second << " " << c.twentyFour;
}

TEST_F(MainLoopTest, ClockAtTheTopRightOnlyWhenSwitchedOn) {
    Options().Clock = false;
    m_loop->Relayout();
    EXPECT_FALSE(std::regex_search(m_screen.Text(74, 0, 6), std::regex("[0-9][: ][0-9]{2}[ap]")))
        << m_screen.Row(0);
    Options().Clock = true;
    Options().TimeMode = 12;
    m_loop->Relayout();
    EXPECT_TRUE(
        std::regex_match(m_screen.Text(74, 0, 6), std::regex("[ 1][0-9][: ][0-5][0-9][ap]")))
        << m_screen.Row(0);
    Options().TimeMode = 24;
    m_loop->Relayout();
    EXPECT_TRUE(std::regex_match(m_screen.Text(75, 0, 5), std::regex("[ 12][0-9][: ][0-5][0-9]")))
        << m_screen.Row(0);
}

// The clock follows the time while the loop waits for keys: on the virtual
// clock of the screen (09:05:03 at the start) it blinks and turns to the
// next minute, drawn from the loop's idle refreshes alone.
TEST_F(MainLoopTest, ClockFollowsTheTimeWhileTheLoopWaits) {
    Options().Clock = true;
    Options().TimeMode = 24;
    m_loop->Relayout();
    std::vector<std::string> seen;
    for (const int second : {2, 3, 57, 58})
        m_screen.After(std::chrono::seconds(second) - std::chrono::milliseconds(500),
                       [&] { seen.push_back(m_screen.Text(75, 0, 5)); });
    m_screen.KeysAfter(std::chrono::seconds(60), "<Down>");
    Run("");
    // 09:05:04.5 (an even second: ":"), 05.5, 09:05:59.5 and 09:06:00.5:
    // each drawn by the refresh after the last full second before it.
    EXPECT_EQ(seen, (std::vector<std::string>{" 9:05", " 9 05", " 9 05", " 9:06"}));
    EXPECT_EQ(m_screen.Text(75, 0, 5), " 9 06") << "09:06:03 when the keys ran out";
}

TEST(FileManagerPaths, HistoryFileBesideTheConfiguration) {
    EXPECT_EQ(ox::HistoryFileFor("/home/u/.oxl/ox.ini"), "/home/u/.oxl/ox.hst");
    EXPECT_EQ(ox::HistoryFileFor("/etc/my.conf.d/setup"), "/etc/my.conf.d/setup.hst");
    EXPECT_EQ(ox::HistoryFileFor("a.b.ini"), "a.b.hst");
    EXPECT_EQ(ox::AbsoluteDirectory("sub", "/work"), "/work/sub");
    EXPECT_EQ(ox::AbsoluteDirectory("sub", "/"), "/sub");
    EXPECT_EQ(ox::AbsoluteDirectory("/abs", "/work"), "/abs");
}

} // namespace
