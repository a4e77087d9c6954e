/*
 * Parses a colour value. Surrounding blanks are trimmed and a number is tried first. Otherwise the
 * text is lower-cased and split at the first " on ", and each side is matched against the sixteen
 * colour names after spaces, tabs, hyphens and underscores are dropped. The result is either a
 * foreground-only value (numbers below 16, or a name without a background) or a whole attribute
 * byte with the background in the high nibble.
 */
#include "text/colour_text.h"

#include "foundation/case_table.h"

#include <string>

namespace {

std::u32string Normalised(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : text)
        if (c != U' ' && c != U'\t' && c != U'-' && c != U'_')
            out.push_back(static_cast<char32_t>(CaseLower(static_cast<wchar_t>(c))));
    return out;
}

int ColourIndex(const std::u32string& name) {
    static constexpr const char32_t* kNames[16] = {
        U"black",    U"blue",         U"green",    U"cyan",      U"red",        U"magenta",
        U"brown",    U"lightgray",    U"darkgray", U"lightblue", U"lightgreen", U"lightcyan",
        U"lightred", U"lightmagenta", U"yellow",   U"white"};
    // The index is the position in the table; for example, "yellow" gives 14.
    for (int i = 0; i < 16; ++i)
        if (name == kNames[i]) return i;
    // These spellings are extra; "gray" and "grey" mean the same 7 as "lightgray".
    if (name == U"lightgrey" || name == U"gray" || name == U"grey") return 7;
    if (name == U"darkgrey") return 8;
    return -1;
}

bool ParseNumber(std::u32string_view t, int& value) {
    int base = 10;
    size_t i = 0;
    // The size must exceed 2, so a bare "0x" is read as decimal and then fails at 'x'.
    if (t.size() > 2 && t[0] == U'0' && (t[1] == U'x' || t[1] == U'X')) {
        base = 16;
        i = 2;
    }
    // Empty text is no number.
    if (i >= t.size()) return false;
    value = 0;
    for (; i < t.size(); ++i) {
        const char32_t c = t[i];
        int d;
        if (c >= U'0' && c <= U'9')
            d = static_cast<int>(c - U'0');
        else if (base == 16 && c >= U'a' && c <= U'f')
            d = static_cast<int>(c - U'a') + 10;
        else if (base == 16 && c >= U'A' && c <= U'F')
            d = static_cast<int>(c - U'A') + 10;
        else
            return false;
        value = value * base + d;
        // The check runs after each digit, so values up to 255 pass and int never overflows. For
        // example, "0x100" goes 1, 16, 256 and fails.
        if (value > 255) return false;
    }
    return true;
}

} // namespace

bool ParseColourSpec(std::u32string_view text, TColourSpec& out) {
    while (!text.empty() && (text.front() == U' ' || text.front() == U'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == U' ' || text.back() == U'\t'))
        text.remove_suffix(1);
    int number = 0;
    if (ParseNumber(text, number)) {
        out.value = static_cast<uint8_t>(number);
        // For example, "14" sets only the foreground, while "0x1E" (30) is a whole attribute.
        out.foregroundOnly = number < 16;
        return true;
    }
    // "<name> on <name>"; the words are found before spaces are dropped.
    std::u32string lower;
    for (char32_t c : text)
        lower.push_back(static_cast<char32_t>(CaseLower(static_cast<wchar_t>(c))));
    // Only the first " on " splits the text, and lower-casing means "ON" works too.
    const size_t on = lower.find(U" on ");
    const int fg =
        ColourIndex(Normalised(on == std::u32string::npos ? lower : lower.substr(0, on)));
    if (fg < 0) return false;
    if (on == std::u32string::npos) {
        out.value = static_cast<uint8_t>(fg);
        out.foregroundOnly = true;
        return true;
    }
    // on + 4 skips the four characters of " on ".
    const int bg = ColourIndex(Normalised(lower.substr(on + 4)));
    if (bg < 0) return false;
    // For example, "white on blue" gives bg 1 and fg 15, so 1 << 4 | 15 = 0x1F.
    out.value = static_cast<uint8_t>(bg << 4 | fg);
    out.foregroundOnly = false;
    return true;
}
