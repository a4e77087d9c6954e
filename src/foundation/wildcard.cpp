// Wildcard matcher, written once over the character type. Wide text folds
// case through the Unicode case table, 8-bit text through toupper.
#include "foundation/wildcard.h"

#include "foundation/case_table.h"

#include <cctype>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kSetLimit = 0xFFFF;

wchar_t Upper(wchar_t c) {
    return CaseUpper(c);
}
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

uint32_t Code(wchar_t c) {
    return static_cast<uint32_t>(c);
}
uint32_t Code(char c) {
    return static_cast<unsigned char>(c);
}

template <class Ch> const Ch* FindChar(const Ch* p, Ch c) {
    for (; *p; ++p)
        if (*p == c) return p;
    return nullptr;
}

// Membership in one bracketed set, read straight from the pattern so that no
// table is built per test. Members are compared upper-cased; a later member
// overrides an earlier one, which is what makes a second "^" re-admit
// characters. Characters above U+FFFF are outside what a set lists: they
// belong to it only when it starts with "^", as every unlisted one does.
template <class Ch> bool SetContains(const Ch* p, const Ch* close, Ch name) {
    bool negated = false;
    if (p < close && *p == Ch('^')) {
        negated = true;
        ++p;
    }
    const uint32_t c = Code(Upper(name));
    if (c > kSetLimit) return negated;
    bool in = negated;
    bool value = !negated;
    const Ch* first = p;
    for (; p < close; ++p) {
        uint32_t low = Code(Upper(*p));
        uint32_t high = low;
        if (*p == Ch('^')) {
            value = !value;
            continue;
        }
        if (*p == Ch('-') && p == first) {
            // "-" opening the set starts the range at code point 0.
            low = 0;
            high = p + 1 < close ? Code(Upper(*++p)) : 0xFF;
        } else if (p + 1 < close && p[1] == Ch('-')) {
            // "-" just before "]" runs the range up to 255.
            high = p + 2 < close ? Code(Upper(p[2])) : 0xFF;
            p += p + 2 < close ? 2 : 1;
        }
        if (c >= low && c <= high) in = value;
    }
    return in;
}

// The "]" that closes a set opened at p ("["), or null when there is none.
template <class Ch> const Ch* SetEnd(const Ch* p) {
    return FindChar(p + 1, Ch(']'));
}

// Past a complete set at p, or past one character.
template <class Ch> const Ch* SkipElement(const Ch* p) {
    const Ch* close = *p == Ch('[') ? SetEnd(p) : nullptr;
    return close ? close + 1 : p + 1;
}

// Matches one pattern element that is not "*" or "{" against *name.
// Advances pattern past the element; returns false on mismatch.
template <class Ch> bool MatchOne(const Ch*& pattern, const Ch* name, uint64_t& steps) {
    ++steps;
    if (*name == 0) return false;
    if (*pattern == Ch('?')) {
        ++pattern;
        return true;
    }
    if (*pattern == Ch('[')) {
        if (const Ch* close = SetEnd(pattern)) {
            const bool in = SetContains(pattern + 1, close, *name);
            pattern = close + 1;
            return in;
        }
    }
    return Upper(*pattern++) == Upper(*name);
}

// One match of a pattern against a name. The plain recursive search tries
// every suffix at every "*", which is exponential in the number of stars
// ("*a*a*a*a*a*a*b" against a long run of "a"s never ends). The result of the
// rest of the pattern against a given suffix never changes, so each "*"
// remembers the lowest name position from which all suffixes were already
// tried in vain; a later visit at or past it fails at once.
// Alternatives blow up the same way ("{a,a}{a,a}...{a,a}b" against "aaa...":
// every combination is tried), so a brace group remembers each name
// position from which it has already failed.
template <class Ch> class Matcher {
public:
    Matcher(const Ch* pattern, const Ch* name) : m_pattern(pattern), m_name(name) {
        int stars = 0;
        int braces = 0;
        int length = 0;
        for (const Ch* p = pattern; *p; ++p, ++length) {
            stars += *p == Ch('*');
            braces += *p == Ch('{');
        }
        // A single star cannot blow up; more than one gets the memory.
        if (stars > 1) m_failedFrom.assign(static_cast<size_t>(length), -1);
        // A single group on its own is visited once per star scan position;
        // with a star it gets the memory too.
        m_rememberAlternatives = braces > 1 || (braces == 1 && stars > 0);
    }

    bool Match(const Ch* pattern, const Ch* name);
    uint64_t Steps() const { return m_steps; }

private:
    bool MatchAlternatives(const Ch* pattern, const Ch* name);
    bool MatchStar(const Ch* star, const Ch* name);

    const Ch* m_pattern;
    const Ch* m_name;
    // Per pattern offset of a "*": every suffix from this name offset on has
    // failed (-1: nothing known yet).
    std::vector<int> m_failedFrom;
    // (offset of "{", name offset) pairs known to fail, and (offset after
    // "}", name offset) pairs from which the rest of the pattern failed
    // (kAfterGroup set): alternatives of equal length lead to the same rest.
    static constexpr uint64_t kAfterGroup = uint64_t(1) << 63;
    bool m_rememberAlternatives = false;
    std::unordered_set<uint64_t> m_failedAlternatives;
    uint64_t m_steps = 0;
};

// Tries the alternatives of "{...}" at pattern; false when none leads to a
// match or the braces are not closed (then "{" is an ordinary character).
template <class Ch> bool Matcher<Ch>::MatchAlternatives(const Ch* pattern, const Ch* name) {
    // Find the closing brace, stepping over complete sets that may hold "," or "}".
    const Ch* close = pattern + 1;
    while (*close && *close != Ch('}'))
        close = SkipElement(close);
    if (*close != Ch('}')) return false;
    const uint64_t key =
        static_cast<uint64_t>(pattern - m_pattern) << 32 | static_cast<uint64_t>(name - m_name);
    if (m_rememberAlternatives && m_failedAlternatives.count(key)) return false;
    const Ch* alt = pattern + 1;
    while (alt <= close) {
        const Ch* p = alt;
        const Ch* n = name;
        bool ok = true;
        // Sets were stepped over when the brace was found, so none straddles it.
        for (; ok && p < close && *p != Ch(','); ++n)
            ok = MatchOne(p, n, m_steps);
        if (ok) {
            const uint64_t rest = kAfterGroup | static_cast<uint64_t>(close + 1 - m_pattern) << 32 |
                                  static_cast<uint64_t>(n - m_name);
            if (!m_rememberAlternatives || !m_failedAlternatives.count(rest)) {
                if (Match(close + 1, n)) return true;
                if (m_rememberAlternatives) m_failedAlternatives.insert(rest);
            }
        }
        // Skip to the next alternative.
        while (p < close && *p != Ch(','))
            p = SkipElement(p);
        alt = p + 1;
    }
    if (m_rememberAlternatives) m_failedAlternatives.insert(key);
    return false;
}

template <class Ch> bool Matcher<Ch>::MatchStar(const Ch* star, const Ch* name) {
    const Ch* pattern = star + 1;
    if (*pattern == 0) return true;
    int* failedFrom = m_failedFrom.empty() ? nullptr : &m_failedFrom[star - m_pattern];
    const int at = static_cast<int>(name - m_name);
    if (failedFrom && *failedFrom >= 0 && at >= *failedFrom) return false;
    // Suffixes from the remembered position on failed already: a visit from
    // further left tries only the ones before it.
    const Ch* known = failedFrom && *failedFrom >= 0 ? m_name + *failedFrom : nullptr;
    for (const Ch* rest = name; rest != known; ++rest) {
        if (Match(pattern, rest)) return true;
        if (*rest == 0) break;
    }
    if (failedFrom) *failedFrom = at;
    return false;
}

template <class Ch> bool Matcher<Ch>::Match(const Ch* pattern, const Ch* name) {
    ++m_steps;
    while (*pattern) {
        if (*pattern == Ch('*')) return MatchStar(pattern, name);
        if (*pattern == Ch('{')) {
            if (MatchAlternatives(pattern, name)) return true;
            if (*name == 0 || Upper(*name) != Ch('{')) return false;
            ++pattern;
            ++name;
            continue;
        }
        if (!MatchOne(pattern, name, m_steps)) return false;
        ++name;
    }
    return *name == 0;
}

} // namespace

bool WildcardMatch(const wchar_t* pattern, const wchar_t* name) {
    pattern = pattern ? pattern : L"";
    name = name ? name : L"";
    return Matcher<wchar_t>(pattern, name).Match(pattern, name);
}

bool WildcardMatch(const char* pattern, const char* name) {
    pattern = pattern ? pattern : "";
    name = name ? name : "";
    return Matcher<char>(pattern, name).Match(pattern, name);
}

bool WildcardMatchCounted(const wchar_t* pattern, const wchar_t* name, uint64_t& steps) {
    pattern = pattern ? pattern : L"";
    name = name ? name : L"";
    Matcher<wchar_t> matcher(pattern, name);
    const bool match = matcher.Match(pattern, name);
    steps = matcher.Steps();
    return match;
}
