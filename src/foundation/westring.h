// Westring: the wide string (one 32-bit Unicode code point per wchar_t) that
// carries file names and every displayed text. Same shape and basic
// operations as Estring (TStringCore), plus searching, replacing and case
// mapping through the Unicode case table, and the conversions to and from
// Estring, UTF-8, UTF-16 and numbered code pages. Equality ignores case
// (wcscasecmp semantics through the case table); ordering is left to callers.
#pragma once

#include "foundation/estring.h"
#include "foundation/string_core.h"

class Westring : public TStringCore<wchar_t, Westring> {
public:
    using TStringCore::TStringCore;
    Westring& operator=(const wchar_t* text) {
        TStringCore::operator=(text);
        return *this;
    }
    // From 8-bit text: decoded as UTF-8 (null gives the empty string).
    Westring(const char* utf8);
    Westring& operator=(const char* utf8);

    int Find(wchar_t c) const noexcept { return TStringCore::Find(c); }
    int Find(const wchar_t* sub, int from = 0) const noexcept {
        return TStringCore::Find(sub, from);
    }
    // Both sides upper-cased through the case table.
    int FindIgnoreCase(const wchar_t* sub, int from = 0) const;
    // Index of the n-th (1-based) occurrence of c, or -1.
    int FindNth(wchar_t c, int n) const noexcept;
    // First c that is not between double quotes, or -1.
    int FindOutsideQuotes(wchar_t c) const noexcept;
    // The scan resumes after the inserted text; true when anything changed.
    bool ReplaceFirst(const wchar_t* what, const wchar_t* with);
    bool ReplaceAll(const wchar_t* what, const wchar_t* with);

    Westring Upper() const;
    Westring Lower() const;

    // Each byte becomes the code point of the same value.
    static Westring Widen(const Estring& bytes);
    // Each code point keeps its low 8 bits.
    Estring Narrow() const;
    Estring ToUtf8() const;
    // Replaces the content; bytes that start no valid sequence are kept as
    // Latin-1 code points, a sequence decoding to 0 becomes -1. Returns
    // whether the input was valid UTF-8. count < 0 means NUL-terminated.
    bool FromUtf8(const char* bytes, int count = -1);
    bool FromUtf8(const Estring& bytes) { return FromUtf8(bytes.Text(), bytes.Length()); }
    // Surrogate pairs are joined, every other unit copied. The first form
    // stops at a NUL unit, the second reads exactly count units.
    void FromUtf16(const char16_t* units);
    void FromUtf16(const char16_t* units, int count);
    // Single-byte code page through iconv with transliteration; stops at the
    // first character the converter rejects; empty when it cannot be opened.
    Estring ToCodePage(int codePage) const;
    // Rejected bytes become U+2302. True only when the converter opened and
    // every byte converted.
    bool FromCodePage(const char* bytes, int count, int codePage);
    bool FromCodePage(const Estring& bytes, int codePage) {
        return FromCodePage(bytes.Text(), bytes.Length(), codePage);
    }

    // wcscasecmp semantics with the case table's lower-case forms.
    static int CompareIgnoreCase(const wchar_t* a, const wchar_t* b) noexcept;

    friend bool operator==(const Westring& a, const Westring& b) noexcept {
        return a.Length() == b.Length() && CompareIgnoreCase(a, b) == 0;
    }
    friend bool operator==(const Westring& a, const wchar_t* b) noexcept {
        return CompareIgnoreCase(a, b) == 0;
    }
    friend bool operator!=(const Westring& a, const Westring& b) noexcept { return !(a == b); }
    friend bool operator!=(const Westring& a, const wchar_t* b) noexcept { return !(a == b); }
};
