// Estring: the 8-bit string of the program, used for configuration lines,
// command lines, archive headers and the UTF-8 paths handed to the system.
// It has the shape and operations of TStringCore (inline buffer of 21
// characters, cached length) plus the byte-oriented extras below. All
// comparisons ignore case with strcasecmp semantics.
#pragma once

#include "foundation/string_core.h"

#include <functional>

class StringCollection;

class Estring : public TStringCore<char, Estring> {
public:
    using TStringCore::TStringCore;
    Estring& operator=(const char* text) {
        TStringCore::operator=(text);
        return *this;
    }

    // Copies count raw bytes and drops trailing white space (fixed-width
    // fields of archive headers and the like).
    static Estring FromRawBytes(const void* bytes, int count);

    // printf-style; the result is cut at 1023 bytes.
    static Estring Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // strerror(error) without trailing white space.
    static Estring ErrorText(int error);

    // Each TAB at output column c becomes width - (c % width) - 1 spaces.
    Estring ExpandTabs(int width) const;

    // Cuts at every separator outside quotes; the quote character toggles the
    // quoted state and is dropped, two of them inside quotes give one. Every
    // piece (the last even when empty) is handed to add / appended to out
    // as a new string, in order (out's sorting is not applied). Returns the
    // number of pieces.
    int Split(char separator, char quote, StringCollection& out) const;
    int Split(char separator, char quote, const std::function<void(const Estring&)>& add) const;

    // "key = value ; comment": false (whole line as key, empty value) when the
    // separator is missing or a ';' comes first. Key and value are trimmed,
    // the value is cut at its first ';'. The buffer variant truncates to the
    // given sizes (terminator included).
    bool SplitKeyValue(char separator, Estring& key, Estring& value) const;
    bool SplitKeyValue(char separator, char* key, int keySize, char* value, int valueSize) const;

    // strcasecmp of the two texts.
    static int CompareIgnoreCase(const char* a, const char* b) noexcept;

    friend bool operator==(const Estring& a, const Estring& b) noexcept {
        return CompareIgnoreCase(a, b) == 0;
    }
    friend bool operator==(const Estring& a, const char* b) noexcept {
        return CompareIgnoreCase(a, b) == 0;
    }
    friend bool operator!=(const Estring& a, const Estring& b) noexcept { return !(a == b); }
    friend bool operator!=(const Estring& a, const char* b) noexcept { return !(a == b); }
    friend bool operator<(const Estring& a, const Estring& b) noexcept {
        return CompareIgnoreCase(a, b) < 0;
    }
    friend bool operator<(const Estring& a, const char* b) noexcept {
        return CompareIgnoreCase(a, b) < 0;
    }
    friend bool operator<=(const Estring& a, const Estring& b) noexcept {
        return CompareIgnoreCase(a, b) <= 0;
    }
    friend bool operator<=(const Estring& a, const char* b) noexcept {
        return CompareIgnoreCase(a, b) <= 0;
    }
    friend bool operator>(const Estring& a, const Estring& b) noexcept {
        return CompareIgnoreCase(a, b) > 0;
    }
    friend bool operator>(const Estring& a, const char* b) noexcept {
        return CompareIgnoreCase(a, b) > 0;
    }
    friend bool operator>=(const Estring& a, const Estring& b) noexcept {
        return CompareIgnoreCase(a, b) >= 0;
    }
    friend bool operator>=(const Estring& a, const char* b) noexcept {
        return CompareIgnoreCase(a, b) >= 0;
    }
};
