// Wildcard matching of a whole name: "?" one character, "*" any run,
// "[...]" sets (leading "^" negates, later "^" toggles, ranges with "-",
// members up to U+FFFF) and "{a,b}" alternatives. Letters are compared
// after upper-casing: through the Unicode case table for wide text, through
// the locale's toupper for 8-bit text. An empty pattern matches only "".
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <cstdint>

bool WildcardMatch(const wchar_t* pattern, const wchar_t* name);
bool WildcardMatch(const char* pattern, const char* name);
inline bool WildcardMatch(const Westring& pattern, const Westring& name) {
    return WildcardMatch(pattern.Text(), name.Text());
}
inline bool WildcardMatch(const Estring& pattern, const Estring& name) {
    return WildcardMatch(pattern.Text(), name.Text());
}
// The same as the wide WildcardMatch, also counting the steps it took
// (element comparisons and match attempts): how tests and benchmarks see
// that hostile patterns stay cheap.
bool WildcardMatchCounted(const wchar_t* pattern, const wchar_t* name, uint64_t& steps);
