// The filter expression language: masks, operators, "%" tests and every error.
#include "panels/filter.h"

#include "foundation/clock.h"
#include "panels/dir_search.h"
#include "panels/filter_values.h"
#include "test_support.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets only the fields the filter tests read; the rest stay as NewEntry left them.
EntryPtr MakeEntry(const wchar_t* name, uint64_t size = 0, uint16_t attrib = 0, int64_t mtime = 0) {
    EntryPtr e(NewEntry(name));
    e->size = size;
    e->attrib = attrib;
    e->mtimeSec = mtime;
    return e;
}

// Local time through mktime; tm_isdst = -1 lets mktime work out daylight saving, so the expected
// seconds line up with local dates whatever the season.
int64_t Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    struct tm tm = {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

struct TNameCase {
    const wchar_t* expression;
    const wchar_t* name;
    int expected;
};

// EvaluateFilter returns 1 for a match, 0 for no match and -1 for an error; the first case
// matching a.C shows that masks ignore letter case.
TEST(FilterTest, MasksAndOperatorsAgainstNames) {
    const TNameCase cases[] = {
        {L"*.c|*.h", L"a.C", 1},
        {L"*.c|*.h", L"b.h", 1},
        {L"*.c|*.h", L"b.o", 0},
        {L"!*.o", L"x.o", 0},
        {L"!*.o", L"x.c", 1},
        {L"\"a|b\"", L"a|b", 1},
        {L"\"a|b\"", L"a", 0},
        {L"*.c   ", L"x.c", 1}, // trailing blanks are not part of the mask
        {L"\"x \"", L"x ", 1},  // quoted blanks are
        {L"a* & *z", L"abz", 1},
        {L"a* & *z", L"ab", 0},
        {L"a | b & c", L"a", 1}, // "&" binds tighter than "|"
        {L"(a | b) & c", L"a", 0},
        {L"!(a|b)", L"b", 0},
        {L"!!a", L"a", 1},
        {L"*.[ch]", L"q.h", 1},
        {L"*.{cpp,h}", L"q.cpp", 1},
        {L"a)leftover", L"a", 1}, // text after the expression is ignored
        {L"*", L"anything", 1},
        // Only a primary that starts with "%" is a test: this is a mask.
        {L"*%size>", L"a%size>", 1},
        {L"*%size>", L"a", 0},
    };
    for (const TNameCase& c : cases) {
        Westring error;
        EXPECT_EQ(EvaluateFilter(c.expression, c.name, &error), c.expected)
            << Westring(c.expression).ToUtf8().Text() << " on " << Westring(c.name).ToUtf8().Text()
            << ": " << error.ToUtf8().Text();
    }
}

struct TErrorCase {
    const wchar_t* expression;
    const wchar_t* message;
};

// Every case must give -1 and exactly the listed message, spelling included.
TEST(FilterTest, ErrorsCarryTheirMessage) {
    const TErrorCase cases[] = {
        {L"", L"File mask expected"},
        {L"a|", L"File mask expected"},
        {L"()", L"File mask expected"},
        {L"(*.c", L") expected"},
        {L"%foo=1", L"Unknown operator '%foo'"},
        {L"%size!1", L"Invalid comparitor '!'"},
        {L"%size<>1", L"Value expected"},
        {L"%size>", L"Value expected"},
        {L"* & %size>", L"Value expected"},
        {L"!%size>", L"Value expected"},
        {L"%size", L"Invalid comparitor ''"},
        {L"%timestamp>20150", L"Invalid timestamp value '20150'"},
        {L"%timestamp>2015010203040506", L"Invalid timestamp value '2015010203040506'"},
        {L"%timestamp>@/no/such/file", L"File '/no/such/file' not found"},
        // No short-circuit: the error in the second half is found, and the
        // last error wins.
        {L"* | %size!1", L"Invalid comparitor '!'"},
        {L"(a | %bad=1) & %size>", L"Value expected"},
    };
    for (const TErrorCase& c : cases) {
        Westring error;
        EXPECT_EQ(EvaluateFilter(c.expression, L"test", &error), -1)
            << Westring(c.expression).ToUtf8().Text();
        EXPECT_STREQ(error.ToUtf8().Text(), Westring(c.message).ToUtf8().Text())
            << Westring(c.expression).ToUtf8().Text();
    }
}

// 100000 opening brackets or negations are refused with a message rather than recursed into until
// the stack runs out.
TEST(FilterTest, HostileNestingIsAnErrorNotACrash) {
    for (const wchar_t open : {L'(', L'!'}) {
        std::wstring deep(100000, open);
        deep += L"a";
        Westring error;
        EXPECT_EQ(EvaluateFilter(deep.c_str(), L"a", &error), -1);
        EXPECT_FALSE(error.IsEmpty());
    }
    // Many pending values: a & (a & (a & ...
    std::wstring pending;
    for (int i = 0; i < 500; ++i)
        pending += L"a&(";
    pending += L"a";
    // 500 unfinished "a&(" levels are refused as well, and a null error pointer is accepted.
    EXPECT_EQ(EvaluateFilter(pending.c_str(), L"a", nullptr), -1);
    // A long flat chain needs no depth and is fine.
    std::wstring flat = L"a";
    for (int i = 0; i < 5000; ++i)
        flat += L"|b";
    // 5001 alternatives joined by "|" nest nothing and match on the last one, b.
    EXPECT_EQ(EvaluateFilter(flat.c_str(), L"b", nullptr), 1);
    // Moderate nesting works.
    EXPECT_EQ(EvaluateFilter(L"((((((((((a))))))))))", L"a", nullptr), 1);
}

struct TEntryCase {
    const wchar_t* expression;
    uint64_t size;
    uint16_t attrib;
    int expected;
};

// 10k is 10240 bytes, since 10240 is not above it; m is 1048576, g is 1073741824, and the suffix
// ignores case.
TEST(FilterTest, SizeAndAttributeTests) {
    const TEntryCase cases[] = {
        {L"*.c & %size>10k", 10241, 0, 1},
        {L"*.c & %size>10k", 10240, 0, 0},
        {L"%size>=1m", 1048576, 0, 1},
        {L"%size>=1M", 1048575, 0, 0},
        {L"%size<1g", 1073741823, 0, 1},
        {L"%size==5", 5, 0, 1},
        {L"%size = 5", 5, 0, 1},
        {L"%size!=5", 5, 0, 0},
        {L"%size<=5", 5, 0, 1},
        {L"%size<=5", 6, 0, 0},
        {L"%SIZE>4", 5, 0, 1},
        {L"%size>99999999999999999999999g", 5, 0, 0}, // saturates, no overflow
        {L"%attrib=HR", 0, kAttrHidden | kAttrReadOnly | kAttrLink, 1},
        {L"%attrib=HR", 0, kAttrHidden, 0},
        {L"%attrib!=D", 0, kAttrDirectory, 0},
        {L"%attrib!=D", 0, 0, 1},
        {L"%attrib=l", 0, kAttrLink, 1},
        {L"%attrib=dq", 0, kAttrDirectory, 1}, // unknown letters are ignored
    };
    for (const TEntryCase& c : cases) {
        EntryPtr e = MakeEntry(L"x.c", c.size, c.attrib);
        Westring error;
        EXPECT_EQ(EvaluateFilter(c.expression, *e, &error), c.expected)
            << Westring(c.expression).ToUtf8().Text() << " size " << c.size;
    }
}

TEST(FilterTest, DatesAgesAndTimestamps) {
    // The date order follows from the cases: 2 with '-' reads year-month-day, 0 with '/' reads
    // month/day/year, and 1 with '.' reads day.month.year.
    FilterDateFormat() = TDateFormat{2, L'-'};
    const int64_t noon = Local(2015, 3, 4, 12, 30, 0);
    EntryPtr e = MakeEntry(L"f", 0, 0, noon);
    EXPECT_EQ(EvaluateFilter(L"%date=2015-03-04", *e), 1);
    EXPECT_EQ(EvaluateFilter(L"%date=15-3-4", *e), 1);
    EXPECT_EQ(EvaluateFilter(L"%date<2015-03-05", *e), 1);
    EXPECT_EQ(EvaluateFilter(L"%date>2015-03-04", *e), 0);
    FilterDateFormat() = TDateFormat{0, L'/'};
    EXPECT_EQ(EvaluateFilter(L"%date=3/4/2015", *e), 1);
    FilterDateFormat() = TDateFormat{1, L'.'};
    EXPECT_EQ(EvaluateFilter(L"%date=4.3.15", *e), 1);
    FilterDateFormat() = TDateFormat{2, L'-'};
    // Two-digit years: up to 70 are 20xx, above are 19xx.
    EXPECT_EQ(FilterDateValue(L"70-01-01"), Local(2070, 1, 1));
    EXPECT_EQ(FilterDateValue(L"71-01-01"), Local(1971, 1, 1));

    // A bare year means midnight on 1 January, so noon on 4 March is later but New Year's midnight
    // is only equal.
    EXPECT_EQ(EvaluateFilter(L"%timestamp>2015", *e), 1);
    EntryPtr newYear = MakeEntry(L"f", 0, 0, Local(2015, 1, 1));
    EXPECT_EQ(EvaluateFilter(L"%timestamp>2015", *newYear), 0);
    EXPECT_EQ(EvaluateFilter(L"%timestamp=2015", *newYear), 1);
    // Missing digits fall back to the first day of the month and zero hours, minutes and seconds.
    EXPECT_EQ(FilterTimestampDigits(L"201503"), Local(2015, 3, 1));
    EXPECT_EQ(FilterTimestampDigits(L"20150304"), Local(2015, 3, 4));
    EXPECT_EQ(FilterTimestampDigits(L"2015030412"), Local(2015, 3, 4, 12));
    EXPECT_EQ(FilterTimestampDigits(L"201503041230"), noon);
    EXPECT_EQ(FilterTimestampDigits(L"20150304123059"), noon + 59);
}

// Ages are measured against the wall clock in use, so a fixed clock makes
// them exact; time stamps at the ends of the 64-bit range saturate instead
// of wrapping into an age of the other sign.
TEST(FilterTest, AgeAgainstAnInjectedClockSaturates) {
    // The injected clock is fixed at 1700000000 and is the one in use while fixed is in scope, so
    // ages come out exact.
    CVirtualClock clock(1700000000);
    TClockOverride fixed(clock);
    const int64_t now = 1700000000;
    struct TCase {
        int64_t mtime;
        const wchar_t* expression;
        int expected;
    } const cases[] = {
        {now - 3 * 86400, L"%age>2d", 1},
        {now - 3 * 86400, L"%age>4d", 0},
        {now - 3 * 86400, L"%age=72h", 1},
        {now - 3 * 86400, L"%age<4321m", 1},
        {now - 3 * 86400, L"%age=259200", 1},
        {now, L"%age=0", 1},
        {now + 60, L"%age<0", 1}, // from the future
        {INT64_MIN, L"%age>999999999999d", 1},
        {INT64_MIN + 1, L"%age>0", 1},
        {INT64_MAX, L"%age<0", 1},
        {INT64_MAX, L"%age>0", 0},
    };
    for (const TCase& c : cases) {
        EntryPtr e = MakeEntry(L"f", 0, 0, c.mtime);
        EXPECT_EQ(EvaluateFilter(c.expression, *e), c.expected)
            << Westring(c.expression).ToUtf8().Text() << " at " << c.mtime;
    }
    // FilterAge takes (now, mtime) and returns now - mtime, as 5 - 3 = 2 shows; -1 - INT64_MAX is
    // exactly INT64_MIN, and -2 - INT64_MAX would go below it, so it saturates there.
    EXPECT_EQ(FilterAge(0, INT64_MIN), INT64_MAX);
    EXPECT_EQ(FilterAge(-1, INT64_MAX), INT64_MIN);
    EXPECT_EQ(FilterAge(-2, INT64_MAX), INT64_MIN);
    EXPECT_EQ(FilterAge(5, 3), 2);
    // After a day the same time stamp is one day old, so ages follow the clock at each evaluation.
    clock.Advance(std::chrono::hours(24));
    EntryPtr today = MakeEntry(L"f", 0, 0, now);
    EXPECT_EQ(EvaluateFilter(L"%age=1d", *today), 1) << "the age follows the clock";
}

class FilterFileTest : public ::testing::Test {
protected:
    // O_EXCL makes each name a new file; chmod runs after open because open's mode is cut by the
    // umask, and 0000 must really stick.
    std::string Touch(const char* name, mode_t mode, time_t mtime) {
        const std::string path = m_dir + "/" + name;
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        close(fd);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }
    TTempDir m_temp;
    const std::string m_dir = m_temp.Path();
};

TEST_F(FilterFileTest, TimestampFromAFile) {
    const std::string ref = Touch("ref file", 0644, 1500000000);
    // The file name contains a blank, so it is quoted after the "@".
    const Westring expr = Westring("%timestamp>=@\"") + Westring(ref.c_str()) + L"\"";
    CFilter filter;
    ASSERT_TRUE(filter.Compile(expr)) << filter.Error().ToUtf8().Text();
    EntryPtr newer = MakeEntry(L"n", 0, 0, 1500000001);
    EntryPtr older = MakeEntry(L"o", 0, 0, 1499999999);
    EXPECT_TRUE(filter.Matches(*newer));
    EXPECT_FALSE(filter.Matches(*older));
    // Looked up once: the compiled filter keeps the time it found.
    ASSERT_EQ(unlink(ref.c_str()), 0);
    EXPECT_TRUE(filter.Matches(*newer));
}

TEST_F(FilterFileTest, OwnerGroupAndPermissionAgainstRealFiles) {
    Touch("mine", 0640, 1500000000);
    Touch("locked", 0000, 1500000000);
    Touch("tool", 0755, 1500000000);
    const passwd* me = getpwuid(geteuid());
    const group* myGroup = getgrgid(getegid());
    ASSERT_NE(me, nullptr);
    ASSERT_NE(myGroup, nullptr);
    EntryPtr mine;
    // The entries are read from the real files, so owner, group and mode are the ones on disk.
    ASSERT_EQ(FindFileEntry(Westring(m_dir.c_str()) + L"/mine", mine), 0);
    EntryPtr locked;
    ASSERT_EQ(FindFileEntry(Westring(m_dir.c_str()) + L"/locked", locked), 0);
    EntryPtr tool;
    ASSERT_EQ(FindFileEntry(Westring(m_dir.c_str()) + L"/tool", tool), 0);

    const Westring owner = Westring("%owner=") + Westring(me->pw_name);
    const Westring notOwner = Westring("%owner!=") + Westring(me->pw_name);
    const Westring grp = Westring("%group=") + Westring(myGroup->gr_name);
    EXPECT_EQ(EvaluateFilter(owner, *mine), 1);
    EXPECT_EQ(EvaluateFilter(notOwner, *mine), 0);
    EXPECT_EQ(EvaluateFilter(grp, *mine), 1);
    EXPECT_EQ(EvaluateFilter(L"%owner=no-such-user-here", *mine), 0);
    // The underscore parses as part of the name: the result is 0, not -1.
    EXPECT_EQ(EvaluateFilter(L"%owner=_apt", *mine), 0); // account characters are accepted

    // %perm checks access for the running user: 0640 on their own file gives read and write but
    // not execute, and lower-case letters mean the same as upper case.
    EXPECT_EQ(EvaluateFilter(L"%perm=RW", *mine), 1);
    EXPECT_EQ(EvaluateFilter(L"%perm=X", *mine), 0);
    EXPECT_EQ(EvaluateFilter(L"%perm=rwx", *tool), 1);
    // The superuser may always read and write.
    EXPECT_EQ(EvaluateFilter(L"%perm=W", *locked), geteuid() == 0 ? 1 : 0);
}

} // namespace
