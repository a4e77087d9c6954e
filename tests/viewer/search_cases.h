// The search cases the viewer's search and file find's content search
// share: directions, start positions, case, whole words, hex bytes and the
// file's encoding. Each gives the bytes, the text, the encoding the bytes
// are read in, the options, where the search starts and what it finds.
#pragma once

#include "viewer/text_search.h"

#include <string>
#include <vector>

namespace search_cases {

using namespace std::string_literals;

// The encodings the cases are read in; only the code page one gives a code page number.
constexpr TTextEncoding kUtf8{TextFormat::Utf8, 0, false};
constexpr TTextEncoding kUtf16LE{TextFormat::Utf16LE, 0, true};
constexpr TTextEncoding kCp1251{TextFormat::CodePage, 1251, false};

// from is where the search starts; position and length are in bytes; length counts only when
// something is found. textStart is where the text begins after a mark: it is 2 in the UTF-16
// cases, past FF FE.
struct TCase {
    const char* name;
    std::string bytes;
    std::u32string text;
    TTextEncoding encoding;
    TSearchOptions options;
    int64_t from;
    int64_t position; // -1: not found
    int64_t length;
    int64_t textStart = 0;
};

// The flags in order: case sensitive, reverse, whole word, hex. The defaults give a plain forward
// search.
inline TSearchOptions Opt(bool caseSensitive, bool reverse = false, bool whole = false,
                          bool hex = false) {
    return TSearchOptions{caseSensitive, reverse, whole, hex};
}

// Forward searches find the first hit starting at or after from, and reverse searches the last hit
// starting at or before it: in "ab ab ab" the hits are at 0, 3 and 6, so from 5 gives 3 and from 6
// gives 6. Lengths are bytes of the file, so the UTF-8 "café" is 5 and the UTF-16 "hi" is 4. A
// letter of another script next to a word still counts as part of it. In hex mode a single digit
// is one byte. A text the code page cannot hold finds nothing.
inline std::vector<TCase> Cases() {
    return {
        {"forward", "one two one", U"one", kUtf8, Opt(true), 1, 8, 3},
        {"forward from a hit", "one two one", U"one", kUtf8, Opt(true), 0, 0, 3},
        {"case matters", "One", U"one", kUtf8, Opt(true), 0, -1, 0},
        {"case ignored", "xx ONE", U"one", kUtf8, Opt(false), 0, 3, 3},
        {"case ignored beyond ascii", "caf\xC3\x89!", U"caf\u00E9", kUtf8, Opt(false), 0, 0, 5},
        {"reverse finds the last before", "ab ab ab", U"ab", kUtf8, Opt(true, true), 5, 3, 2},
        {"reverse includes from", "ab ab ab", U"ab", kUtf8, Opt(true, true), 6, 6, 2},
        {"reverse from before the start", "ab", U"ab", kUtf8, Opt(true, true), -1, -1, 0},
        {"whole word", "cat concat cat", U"cat", kUtf8, Opt(true, false, true), 1, 11, 3},
        {"whole word at the ends", "cat", U"cat", kUtf8, Opt(true, false, true), 0, 0, 3},
        {"whole word refuses a part", "cats", U"cat", kUtf8, Opt(true, false, true), 0, -1, 0},
        {"whole word next to a letter of another script", "\xC3\xA9t\xC3\xA9 t\xC3\xA9", U"t",
         kUtf8, Opt(true, false, true), 0, -1, 0},
        {"hex bytes", "ab\x00\xFFz"s, U"00 ff", kUtf8, Opt(true, false, false, true), 0, 2, 2},
        {"hex byte of one digit", "ab\x0A", U"A", kUtf8, Opt(true, false, false, true), 0, 2, 1},
        {"utf16 text", "\xFF\xFEh\0i\0 \0h\0i\0"s, U"hi", kUtf16LE, Opt(true), 4, 8, 4, 2},
        {"utf16 without case", "\xFF\xFEh\0I\0"s, U"Hi", kUtf16LE, Opt(false), 0, 2, 4, 2},
        {"utf16 reverse", "\xFF\xFEh\0i\0 \0h\0i\0"s, U"hi", kUtf16LE, Opt(true, true), 7, 2, 4, 2},
        {"code page text", "\xEF\xF0\xE8\xE2\xE5\xF2", U"\u0432\u0435\u0442", kCp1251, Opt(true), 0,
         3, 3},
        {"code page without case", "\xCF\xD0\xC8\xC2\xC5\xD2", U"\u0432\u0435\u0442", kCp1251,
         Opt(false), 0, 3, 3},
        {"not in the code page", "abc", U"\u4E2D", kCp1251, Opt(true), 0, -1, 0},
    };
}

} // namespace search_cases
