/*
 * Builds the text of an entry's name, tree, permission, date and time cells as wide strings. Name,
 * date and time texts end in FitLeft, so each has exactly the requested character width. A
 * shortened name carries kNameGoesOn. Dates and times come from localtime_r, and a time it cannot
 * convert yields blanks as wide as the column.
 */
#include "panels/view_text.h"

#include "panels/entry.h"

#include <algorithm>
#include <ctime>
#include <cwchar>

std::wstring FitLeft(const std::wstring& text, int w) {
    if (w <= 0) return {};
    // Keeps the first w characters, then pads with spaces to w when the text is shorter.
    std::wstring s = text.substr(0, static_cast<size_t>(w));
    s.resize(static_cast<size_t>(w), L' ');
    return s;
}

std::wstring CutName(const std::wstring& name, int c, bool keepExt) {
    if (c <= 0) return {};
    if (static_cast<int>(name.size()) <= c) return name;
    if (keepExt) {
        const size_t dot = name.rfind(L'.');
        // A leading dot (".profile") names no extension.
        if (dot != std::wstring::npos && dot > 0) {
            // Trace for "report.txt" with c = 8: dot = 6, extLen = min(4, 4) = 4, and keep = 4.
            // "repo" has its last character replaced by 0x10, then ".txt" is appended: 8
            // characters.
            const int extLen = std::min(static_cast<int>(name.size() - dot), c / 2);
            const int keep = c - extLen;
            // When the extension would take everything (c = 1 gives extLen 0), it falls through to
            // the plain cut.
            if (keep > 0 && extLen > 0) {
                std::wstring s = name.substr(0, static_cast<size_t>(keep));
                s.back() = kNameGoesOn;
                return s + name.substr(dot, static_cast<size_t>(extLen));
            }
        }
    }
    std::wstring s = name.substr(0, static_cast<size_t>(c));
    s.back() = kNameGoesOn;
    return s;
}

std::wstring NameCellText(const std::wstring& name, uint16_t attrib, int width, bool keepExt) {
    wchar_t mark = 0;
    if ((attrib & kAttrLink) && !(attrib & kAttrDirectory))
        mark = kLinkMark;
    else if (attrib & (kAttrHidden | kAttrSystem))
        mark = kHiddenMark;
    // ".." never gets a mark, even when hidden or a link.
    if (name == L"..") mark = 0;
    // The mark takes one cell, so the name is cut to width - 1 and the mark is appended after it.
    std::wstring s = CutName(name, mark ? width - 1 : width, keepExt);
    if (mark && width > 0) s.push_back(mark);
    return FitLeft(s, width);
}

std::wstring TreePrefix(int depth, uint64_t siblingMask, bool hiddenChildren) {
    std::wstring s;
    if (depth <= 0) return s;
    for (int d = 1; d < depth; ++d) {
        // Bit 0, the root, is never drawn. For depth 3 with bits 1 and 3 set, the result is
        // U+2502, space, two spaces, then U+251C.
        s.push_back((siblingMask >> d) & 1 ? 0x2502 : L' ');
        s.push_back(L' ');
    }
    s.push_back((siblingMask >> depth) & 1 ? 0x251C : 0x2514);
    s.push_back(hiddenChildren ? L'+' : 0x2500);
    return s;
}

std::wstring PermissionText(uint32_t mode) {
    std::wstring s = L"---------";
    const wchar_t letters[3] = {L'r', L'w', L'x'};
    for (int i = 0; i < 9; ++i)
        if (mode & (0400u >> i)) s[static_cast<size_t>(i)] = letters[i % 3];
    // A set-id or sticky bit replaces the matching execute slot: lowercase when execute is also
    // set, uppercase when it is not.
    if (mode & 04000) s[2] = (mode & 0100) ? L's' : L'S';
    if (mode & 02000) s[5] = (mode & 0010) ? L's' : L'S';
    if (mode & 01000) s[8] = (mode & 0001) ? L't' : L'T';
    return s;
}

namespace {

bool LocalTime(int64_t seconds, std::tm& out) {
    const time_t t = static_cast<time_t>(seconds);
    return localtime_r(&t, &out) != nullptr;
}

} // namespace

std::wstring DateText(int64_t seconds, const TDateTimeFormat& format) {
    std::tm tm{};
    if (!LocalTime(seconds, tm)) return std::wstring(8, L' ');
    // tm_year counts from 1900, so % 100 leaves the two-digit year.
    const int year2 = tm.tm_year % 100;
    int a = tm.tm_mon + 1, b = tm.tm_mday, c = year2;
    // Any dateOrder other than 1 or 2 gives month-day-year.
    if (format.dateOrder == 1) {
        a = tm.tm_mday;
        b = tm.tm_mon + 1;
    } else if (format.dateOrder == 2) {
        a = year2;
        b = tm.tm_mon + 1;
        c = tm.tm_mday;
    }
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%02d%lc%02d%lc%02d", a, static_cast<wint_t>(format.dateSeparator), b,
                  static_cast<wint_t>(format.dateSeparator), c);
    return FitLeft(buf, 8);
}

std::wstring TimeText(int64_t seconds, const TDateTimeFormat& format) {
    std::tm tm{};
    if (!LocalTime(seconds, tm)) return std::wstring(6, L' ');
    wchar_t buf[32];
    if (format.timeMode == 12) {
        // Hour 0 shows as 12 and hour 13 as 1. For 13:05 the result is " 1:05p" in 12-hour mode
        // and " 13:05" in 24-hour mode, both 6 cells.
        const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
        std::swprintf(buf, 32, L"%2d:%02d%lc", hour, tm.tm_min,
                      static_cast<wint_t>(tm.tm_hour < 12 ? L'a' : L'p'));
    } else {
        std::swprintf(buf, 32, L"%3d:%02d", tm.tm_hour, tm.tm_min);
    }
    return FitLeft(buf, 6);
}
