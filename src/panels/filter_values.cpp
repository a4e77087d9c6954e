/*
 * Turns the text of a "%" test into a 64-bit right value when a filter is compiled, then at each
 * match takes the left value from an entry and compares the two as signed numbers. Sizes and ages
 * are a leading number times a suffix factor, saturating at INT64_MAX. Dates and digit time stamps
 * go through mktime in local time, attribute and permission letters become bit masks, and owner
 * and group names become ids. The process's ids are read once and shared by every %perm test.
 */
#include "panels/filter_values.h"

#include "foundation/clock.h"
#include "panels/dir_search.h"

#include <algorithm>
#include <ctime>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Leading decimal digits, saturating instead of overflowing.
int64_t LeadingNumber(const wchar_t* p, const wchar_t** end = nullptr) {
    // Once n passes (INT64_MAX - 9) / 10, another digit could overflow, so n pins at INT64_MAX and
    // stays there. "12k" gives 12 with *end at 'k', and text without a leading digit gives 0.
    int64_t n = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        if (n > (INT64_MAX - 9) / 10)
            n = INT64_MAX;
        else
            n = n * 10 + (*p - L'0');
    }
    if (end) *end = p;
    return n;
}

// Neither argument is ever negative here, so overflow can only go upward; "10k" gives 10 * 1024 =
// 10240.
int64_t Scaled(int64_t n, int64_t factor) {
    int64_t r;
    return __builtin_mul_overflow(n, factor, &r) ? INT64_MAX : r;
}

// tm_isdst -1 lets mktime decide whether daylight saving applies on that date; mktime also
// normalises out-of-range fields.
int64_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

// The start of the local day holding seconds, so %date compares calendar days; if localtime_r
// fails, seconds comes back unchanged.
int64_t LocalMidnight(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm tm;
    if (!localtime_r(&t, &tm)) return seconds;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

// ORs bits[k] for every character equal to letters[k] after upper-casing, so the two tables must
// stay parallel and other characters are ignored; "rh" gives kAttrReadOnly | kAttrHidden.
int LetterBits(const Westring& value, const wchar_t* letters, const int* bits) {
    int result = 0;
    for (int i = 0; i < value.Length(); ++i) {
        const wchar_t c = static_cast<wchar_t>(towupper(static_cast<wint_t>(value.At(i))));
        for (int k = 0; letters[k]; ++k)
            if (c == letters[k]) result |= bits[k];
    }
    return result;
}

// Only the last character counts, ignoring case: "4G" gives 1073741824, and a value ending in a
// digit or any other character gives 1.
int64_t SuffixFactor(wchar_t last, const wchar_t* suffixes, const int64_t* factors) {
    const wchar_t c = static_cast<wchar_t>(towlower(static_cast<wint_t>(last)));
    for (int k = 0; suffixes[k]; ++k)
        if (c == suffixes[k]) return factors[k];
    return 1;
}

// Effective user and group ids plus supplementary groups; if the second getgroups call fails, only
// the primary group is tested. ProcessIds reads them on first use and keeps them.
struct TProcessIds {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
    TProcessIds() : uid(geteuid()), gid(getegid()) {
        const int n = getgroups(0, nullptr);
        if (n > 0) {
            groups.resize(static_cast<size_t>(n));
            if (getgroups(n, groups.data()) < 0) groups.clear();
        }
    }
    bool InGroup(uint32_t g) const {
        return g == gid || std::find(groups.begin(), groups.end(), g) != groups.end();
    }
};

const TProcessIds& ProcessIds() {
    static const TProcessIds ids;
    return ids;
}

} // namespace

// Reads up to three numbers, each capped at 99999, skipping to just past the next separator, so
// stray characters are ignored and an empty field reads as 0. A number that never appears stays
// -1: a missing month or day becomes 1 and a missing year this year, so with order 2, "24-3" gives
// local midnight of 1 March 2024.
int64_t FilterDateValue(const Westring& value) {
    const wchar_t sep = FilterDateFormat().separator;
    int numbers[3] = {-1, -1, -1};
    const wchar_t* p = value.Text();
    for (int i = 0; i < 3 && *p; ++i) {
        const wchar_t* end;
        numbers[i] = static_cast<int>(std::min<int64_t>(LeadingNumber(p, &end), 99999));
        p = end;
        while (*p && *p != sep)
            ++p;
        if (*p == sep) ++p;
    }
    int month, day, year;
    switch (FilterDateFormat().order) {
    case 1:
        day = numbers[0], month = numbers[1], year = numbers[2];
        break;
    case 2:
        year = numbers[0], month = numbers[1], day = numbers[2];
        break;
    default:
        month = numbers[0], day = numbers[1], year = numbers[2];
        break;
    }
    // Two-digit years 0 to 70 land in 2000..2070 and 71 to 99 in 1971..1999; larger years are
    // taken as written.
    if (year < 0) {
        // No year given: this year.
        const time_t now = static_cast<time_t>(WallSeconds());
        struct tm tm;
        localtime_r(&now, &tm);
        year = tm.tm_year + 1900;
    } else if (year <= 70) {
        year += 2000;
    } else if (year <= 99) {
        year += 1900;
    }
    return LocalTime(year, month < 0 ? 1 : month, day < 0 ? 1 : day);
}

// Reads YYYY[MM[DD[hh[mm[ss]]]]] in local time; a length outside 4..14, an odd length or any
// non-digit gives -1. Missing fields take their defaults, so "202403" is 1 March 2024 at 00:00:00.
int64_t FilterTimestampDigits(const Westring& value) {
    const int n = value.Length();
    if (n < 4 || n > 14 || n % 2 != 0) return -1;
    for (int i = 0; i < n; ++i)
        if (value.At(i) < L'0' || value.At(i) > L'9') return -1;
    auto field = [&](int at, int width, int missing) {
        if (at + width > n) return missing;
        int v = 0;
        for (int i = at; i < at + width; ++i)
            v = v * 10 + (value.At(i) - L'0');
        return v;
    };
    return LocalTime(field(0, 4, 1970), field(4, 2, 1), field(6, 2, 1), field(8, 2, 0),
                     field(10, 2, 0), field(12, 2, 0));
}

int64_t FilterAge(int64_t now, int64_t mtime) noexcept {
    int64_t age;
    // A time stamp from far in the past or the future saturates instead of
    // wrapping into an age of the other sign.
    if (__builtin_sub_overflow(now, mtime, &age)) return mtime < 0 ? INT64_MAX : INT64_MIN;
    return age;
}

// Only the first triplet whose id matches counts (owner, then group, then other), never a union:
// with mode 0640, a group member who is not the owner gets (0640 >> 3) & 7 = 4.
int FilterAccessBits(const entry& e) {
    const TProcessIds& ids = ProcessIds();
    int bits;
    if (e.owner == ids.uid)
        bits = (e.mode >> 6) & 7;
    else if (ids.InGroup(e.group))
        bits = (e.mode >> 3) & 7;
    else
        bits = e.mode & 7;
    // Effective uid 0 always gets read and write, and execute only for directories.
    if (ids.uid == 0) {
        bits |= 6;
        if ((e.attrib & kAttrDirectory) || S_ISDIR(e.mode)) bits |= 1;
    }
    return bits;
}

// Only the time stamp cases can fail; every other value text, even one without digits, yields some
// value.
bool FilterRightValue(CFilter::Test test, const Westring& value, int64_t& right, Westring& error) {
    static constexpr wchar_t kSizeSuffix[] = L"kmg";
    static constexpr int64_t kSizeFactor[] = {1024, 1048576, 1073741824};
    static constexpr wchar_t kAgeSuffix[] = L"dhm";
    static constexpr int64_t kAgeFactor[] = {86400, 3600, 60};
    static constexpr int kAttribBits[] = {kAttrReadOnly,  kAttrHidden,  kAttrSystem,
                                          kAttrDirectory, kAttrArchive, kAttrLink};
    static constexpr int kPermBits[] = {4, 2, 1};
    switch (test) {
    case CFilter::Test::Size:
        // A fraction is cut at the point: "1.5m" reads 1 and gives 1048576.
        right = Scaled(LeadingNumber(value), SuffixFactor(value.Last(), kSizeSuffix, kSizeFactor));
        return true;
    case CFilter::Test::Age:
        // Ages are in seconds: "2h" gives 7200, and a number without a suffix counts seconds.
        right = Scaled(LeadingNumber(value), SuffixFactor(value.Last(), kAgeSuffix, kAgeFactor));
        return true;
    case CFilter::Test::Date:
        right = FilterDateValue(value);
        return true;
    case CFilter::Test::Attrib:
        right = LetterBits(value, L"RHSDAL", kAttribBits);
        return true;
    case CFilter::Test::Perm:
        right = LetterBits(value, L"RWX", kPermBits);
        return true;
    case CFilter::Test::Owner: {
        // An unknown name gives an id no entry has.
        const passwd* pw = getpwnam(value.ToUtf8().Text());
        right = pw ? static_cast<int64_t>(pw->pw_uid) : -1;
        return true;
    }
    case CFilter::Test::Group: {
        const group* gr = getgrnam(value.ToUtf8().Text());
        right = gr ? static_cast<int64_t>(gr->gr_gid) : -1;
        return true;
    }
    case CFilter::Test::Timestamp:
        // An "@path" value takes the modification time of the file found for path; an empty path
        // or a failed lookup leaves right at 0 and sets the message.
        if (value.At(0) == L'@') {
            const Westring path = value.Mid(1);
            EntryPtr found;
            if (path.IsEmpty() || FindFileEntry(path, found) != 0) {
                right = 0;
                error = L"File '" + path + L"' not found";
                return false;
            }
            right = found->mtimeSec;
            return true;
        }
        right = FilterTimestampDigits(value);
        if (right == -1) {
            error = L"Invalid timestamp value '" + value + L"'";
            return false;
        }
        return true;
    }
    return false;
}

// Date uses local midnight, like its right value, so %date equality holds for any time that day.
// Age is measured against the wall clock at every call, so one entry's result can change over
// time. Attrib and Perm give only the requested bits the entry has, so equality with right means
// all of them are set.
int64_t FilterLeftValue(CFilter::Test test, const entry& e, int64_t right) {
    switch (test) {
    case CFilter::Test::Size:
        return e.size > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(e.size);
    case CFilter::Test::Date:
        return LocalMidnight(e.mtimeSec);
    case CFilter::Test::Age:
        return FilterAge(WallSeconds(), e.mtimeSec);
    case CFilter::Test::Attrib:
        return e.attrib & right;
    case CFilter::Test::Owner:
        return e.owner;
    case CFilter::Test::Group:
        return e.group;
    case CFilter::Test::Perm:
        return FilterAccessBits(e) & right;
    case CFilter::Test::Timestamp:
        return e.mtimeSec;
    }
    return 0;
}

bool CompareValues(int64_t left, int64_t right, CFilter::Compare cmp) noexcept {
    switch (cmp) {
    case CFilter::Compare::Equal:
        return left == right;
    case CFilter::Compare::NotEqual:
        return left != right;
    case CFilter::Compare::Less:
        return left < right;
    case CFilter::Compare::LessEqual:
        return left <= right;
    case CFilter::Compare::Greater:
        return left > right;
    case CFilter::Compare::GreaterEqual:
        return left >= right;
    }
    return false;
}
