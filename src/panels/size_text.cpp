/*
 * Formats sizes for a column of fixed width. With thousand separators the size steps through
 * bytes, K, M and G (each a division by 1024) until the grouped text fits; without them it chooses
 * between plain digits, K and M. RightAlign pads on the left and never cuts, so text wider than
 * the column comes back whole. DirWordText right-aligns the word shown in place of a directory's
 * size.
 */
#include "panels/size_text.h"

namespace {

std::wstring Decimal(uint64_t n) {
    return std::to_wstring(n);
}

} // namespace

// A separator goes before each digit that starts a group of three counted from the right. Example:
// 1234567 gives "1,234,567" with ','.
std::wstring GroupThousands(uint64_t n, wchar_t separator) {
    const std::wstring digits = Decimal(n);
    const size_t len = digits.size();
    std::wstring out;
    for (size_t i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0) out.push_back(separator);
        out.push_back(digits[i]);
    }
    return out;
}

std::wstring SizeTextTrimmed(uint64_t size, int w, bool thousandSep) {
    if (thousandSep) {
        static const wchar_t kSuffixes[] = {0, L'K', L'M', L'G'};
        uint64_t n = size;
        std::wstring text;
        for (wchar_t suffix : kSuffixes) {
            text = GroupThousands(n);
            if (suffix) text.push_back(suffix);
            // Example: width 7, size 12345678: "12,345,678" is too wide, 12345678 / 1024 = 12056
            // gives "12,056K", which fits.
            if (static_cast<int>(text.size()) <= w) return text;
            n /= 1024;
        }
        // When even the G text is too wide it is returned anyway.
        return text;
    }
    // 10^w overflows 64 bits from w = 20 on; every size fits there anyway.
    if (w >= 20) return Decimal(size);
    uint64_t limit = 1;
    for (int i = 0; i < w; ++i)
        limit *= 10;
    if (size < limit) return Decimal(size);
    // K is used when size / 1024 has at most w - 1 digits, leaving room for the suffix. Example: w
    // = 6, size 5000000: 4882 < 100000, so "4882K".
    if (size / 1024 < limit / 10) return Decimal(size / 1024) + L'K';
    return Decimal(size / 1048576) + L'M';
}

std::wstring SizeText(uint64_t size, int w, bool thousandSep) {
    return RightAlign(SizeTextTrimmed(size, w, thousandSep), w);
}

std::wstring DirWordText(DirWord word, int w) {
    // Wider columns get the 10-character form of the word, others the 8-character one.
    const bool wide = w > 9;
    const wchar_t* text = L"";
    switch (word) {
    case DirWord::UpDir:
        text = wide ? L"\x10 UP-DIR \x11" : L"\x10UP-DIR\x11";
        break;
    case DirWord::Link:
        text = wide ? L"\x10  LINK  \x11" : L"\x10 LINK \x11";
        break;
    case DirWord::SubDir:
        text = wide ? L"\x10 SUBDIR \x11" : L"\x10SUBDIR\x11";
        break;
    }
    return RightAlign(text, w);
}

std::wstring RightAlign(const std::wstring& text, int w) {
    // Text at least w long is returned as it is, never cut.
    if (static_cast<int>(text.size()) >= w) return text;
    return std::wstring(static_cast<size_t>(w) - text.size(), L' ') + text;
}
