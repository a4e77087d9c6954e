// Westring searching, replacing, case mapping and case-blind equality.
#include "foundation/westring.h"

#include "foundation/case_table.h"

#include <cwchar>

namespace {

int WideLength(const wchar_t* s) {
    return s ? static_cast<int>(std::wcslen(s)) : 0;
}

// Each code point maps to exactly one code point, so the result has the same length and its
// indexes match the source.
Westring Mapped(const Westring& s, wchar_t (*map)(wchar_t) noexcept) {
    Westring out(SizeHint{s.Length()});
    for (int i = 0; i < s.Length(); ++i)
        out.Append(map(s.Text()[i]));
    return out;
}

} // namespace

// The validity result of FromUtf8 is not kept; invalid bytes still produce a text.
Westring::Westring(const char* utf8) {
    FromUtf8(utf8);
}

Westring& Westring::operator=(const char* utf8) {
    FromUtf8(utf8);
    return *this;
}

// Both strings are case-mapped in full on every call; positions carry over because Mapped keeps
// the length. A null sub becomes the empty needle, which matches at from.
int Westring::FindIgnoreCase(const wchar_t* sub, int from) const {
    const Westring needle = Westring(sub).Upper();
    return Upper().Find(needle.Text(), from);
}

// Each match counts n down by one: "a/b/c" with n = 2 gives 3.
int Westring::FindNth(wchar_t c, int n) const noexcept {
    if (c == 0 || n < 1) return -1;
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] == c && --n == 0) return i;
    return -1;
}

// Every '"' toggles the quoted state. In a"b,c",d, searching for ',' skips index 3 and returns 6.
int Westring::FindOutsideQuotes(wchar_t c) const noexcept {
    if (c == 0) return -1;
    bool quoted = false;
    for (int i = 0; i < m_length; ++i) {
        if (m_text[i] == L'"')
            quoted = !quoted;
        else if (m_text[i] == c && !quoted)
            return i;
    }
    return -1;
}

// The result is built in a separate string and then moved in, so with and what may point into this
// string.
bool Westring::ReplaceFirst(const wchar_t* what, const wchar_t* with) {
    const int whatLength = WideLength(what);
    if (whatLength == 0) return false;
    const int at = Find(what);
    if (at < 0) return false;
    Westring out = Left(at);
    out.Append(with);
    out.Append(m_text + at + whatLength, m_length - at - whatLength);
    *this = static_cast<Westring&&>(out);
    return true;
}

// Example: "a.b.c" with "." replaced by ".." gives "a..b..c". from stays 0 only when nothing
// matched, which is what the false return tests.
bool Westring::ReplaceAll(const wchar_t* what, const wchar_t* with) {
    const int whatLength = WideLength(what);
    if (whatLength == 0) return false;
    Westring out(SizeHint{m_length});
    int from = 0;
    // Searching the source, not the result, means inserted text is never rescanned.
    for (int at = Find(what, from); at >= 0; at = Find(what, from)) {
        out.Append(m_text + from, at - from);
        out.Append(with);
        from = at + whatLength;
    }
    if (from == 0) return false;
    out.Append(m_text + from, m_length - from);
    *this = static_cast<Westring&&>(out);
    return true;
}

Westring Westring::Upper() const {
    return Mapped(*this, CaseUpper);
}
Westring Westring::Lower() const {
    return Mapped(*this, CaseLower);
}

// Null pointers compare as empty strings. The loop stops at the first differing character or at
// the shared terminator, and the result is only ever -1, 0 or 1.
int Westring::CompareIgnoreCase(const wchar_t* a, const wchar_t* b) noexcept {
    static const wchar_t empty = 0;
    if (!a) a = &empty;
    if (!b) b = &empty;
    for (;; ++a, ++b) {
        // Lower-case, as wcscasecmp does: dotless i and I stay apart.
        const wchar_t ca = CaseLower(*a);
        const wchar_t cb = CaseLower(*b);
        if (ca != cb || ca == 0) return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
}
