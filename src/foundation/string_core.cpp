// Storage, growth and the operations Estring and Westring share; both
// classes are instantiated explicitly at the end.
#include "foundation/string_core.h"

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <cctype>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// The cast to unsigned char keeps bytes above 127 out of the negative range, which std::isspace
// does not accept.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsSpace(wchar_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}
// A null pointer counts as length 0. This is how every constructor and Append that takes a bare
// pointer turns null into the empty string.
int LengthOf(const char* s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}
int LengthOf(const wchar_t* s) {
    return s ? static_cast<int>(std::wcslen(s)) : 0;
}
// Both slash kinds count, so LastSeparator finds whichever of them comes last.
bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}
bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

} // namespace

// Every string starts inline with capacity 21, so up to 20 characters need no allocation. Later
// operations only ever replace m_text with a larger heap array.
template <class Ch, class Self>
TStringCore<Ch, Self>::TStringCore() noexcept
    : m_text(m_inline), m_capacity(kStringInlineChars), m_length(0) {
    m_inline[0] = 0;
}

// SizeHint{30} gives capacity 31 and length 0. Hints up to 20 stay inline.
template <class Ch, class Self> TStringCore<Ch, Self>::TStringCore(SizeHint hint) : TStringCore() {
    PrepareAssign(hint.chars);
}

template <class Ch, class Self> TStringCore<Ch, Self>::TStringCore(const Ch* text) : TStringCore() {
    AssignChars(text, LengthOf(text));
}

// A null pointer is turned into count 0 before AssignChars, so nothing is copied from null
// whatever count says.
template <class Ch, class Self>
TStringCore<Ch, Self>::TStringCore(const Ch* chars, int count) : TStringCore() {
    AssignChars(chars, chars ? count : 0);
}

// With Trim::Both neither test excludes, so both ends are stripped. "  ab " gives "ab " for Left,
// "  ab" for Right and "ab" for Both. An all-space text gives the empty string.
template <class Ch, class Self>
TStringCore<Ch, Self>::TStringCore(const Ch* text, Trim how) : TStringCore() {
    int begin = 0;
    int end = LengthOf(text);
    if (how != Trim::Right)
        while (begin < end && IsSpace(text[begin]))
            ++begin;
    if (how != Trim::Left)
        while (end > begin && IsSpace(text[end - 1]))
            --end;
    AssignChars(text + begin, end - begin);
}

template <class Ch, class Self>
TStringCore<Ch, Self>::TStringCore(const TStringCore& other) : TStringCore() {
    AssignChars(other.m_text, other.m_length);
}

// Delegating to the default constructor first gives the move assignment a valid inline state to
// copy into or replace.
template <class Ch, class Self>
TStringCore<Ch, Self>::TStringCore(TStringCore&& other) noexcept : TStringCore() {
    *this = static_cast<TStringCore&&>(other);
}

// Only a heap array is freed; the inline buffer is part of the object itself.
template <class Ch, class Self> TStringCore<Ch, Self>::~TStringCore() {
    if (m_text != m_inline) delete[] m_text;
}

template <class Ch, class Self>
TStringCore<Ch, Self>& TStringCore<Ch, Self>::operator=(const TStringCore& other) {
    if (this != &other) AssignChars(other.m_text, other.m_length);
    return *this;
}

template <class Ch, class Self>
TStringCore<Ch, Self>& TStringCore<Ch, Self>::operator=(TStringCore&& other) noexcept {
    if (this == &other) return *this;
    if (other.m_text == other.m_inline) {
        // Short texts live inline: moving is copying, and it fits our array.
        std::memcpy(m_text, other.m_text, (other.m_length + 1) * sizeof(Ch));
        m_length = other.m_length;
    } else {
        // Our own heap array is freed before we take over the source's. The source is then pointed
        // back at its inline buffer, so its destructor frees nothing.
        if (m_text != m_inline) delete[] m_text;
        m_text = other.m_text;
        m_capacity = other.m_capacity;
        m_length = other.m_length;
        other.m_text = other.m_inline;
        other.m_capacity = kStringInlineChars;
    }
    other.m_length = 0;
    other.m_text[0] = 0;
    return *this;
}

template <class Ch, class Self>
TStringCore<Ch, Self>& TStringCore<Ch, Self>::operator=(const Ch* text) {
    AssignChars(text, LengthOf(text));
    return *this;
}

// Capacity counts the terminator, so capacity > n means n characters already fit. Otherwise an
// array of exactly n + 1 replaces the old one without copying, and the caller must write the
// content afterwards.
template <class Ch, class Self> void TStringCore<Ch, Self>::PrepareAssign(int n) {
    if (m_capacity > n) return;
    if (m_text != m_inline) delete[] m_text;
    m_text = new Ch[n + 1];
    m_capacity = n + 1;
}

// Unlike PrepareAssign, this copies the old text (terminator included) and adds a quarter for
// later appends. Growing from the inline 21 to hold 21 characters gives 21 + 5 + 1 = 27.
template <class Ch, class Self> void TStringCore<Ch, Self>::PrepareAppend(int n) {
    if (m_capacity > n) return;
    const int capacity = n + n / 4 + 1;
    Ch* grown = new Ch[capacity];
    std::memcpy(grown, m_text, (m_length + 1) * sizeof(Ch));
    if (m_text != m_inline) delete[] m_text;
    m_text = grown;
    m_capacity = capacity;
}

// A temporary copy is needed only when the source lies in our own array and PrepareAssign is about
// to free that array (capacity <= count). When the array is big enough, memmove handles the
// overlap in place.
template <class Ch, class Self>
void TStringCore<Ch, Self>::AssignChars(const Ch* chars, int count) {
    if (count < 0) count = 0;
    if (chars >= m_text && chars < m_text + m_capacity && m_capacity <= count) {
        // Assigning a part of ourselves into a new array: keep the source alive.
        Self copy(chars, count);
        *this = static_cast<Self&&>(copy);
        return;
    }
    PrepareAssign(count);
    if (count > 0) std::memmove(m_text, chars, count * sizeof(Ch));
    m_length = count;
    m_text[count] = 0;
}

// The array is sized exactly: Filled(3, '*') stays inline, while Filled(30, '-') gets capacity 31.
template <class Ch, class Self> Self TStringCore<Ch, Self>::Filled(int n, Ch c) {
    Self s;
    if (n < 1) return s;
    s.PrepareAssign(n);
    for (int i = 0; i < n; ++i)
        s.m_text[i] = c;
    s.m_length = n;
    s.m_text[n] = 0;
    return s;
}

// Digits are produced lowest first and then reversed into the result; 66 slots cover 64 binary
// digits plus the sign. Example: -255 in base 16 yields "FF" then '-', which reads back as "-FF".
// A value of 0 still gives "0", because the do loop runs once.
template <class Ch, class Self> Self TStringCore<Ch, Self>::FromInteger(int64_t value, int base) {
    if (base < 2) base = 2;
    if (base > 36) base = 36;
    // Work on the magnitude as unsigned so INT64_MIN has one too.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    Ch digits[66];
    int n = 0;
    do {
        const int d = static_cast<int>(magnitude % static_cast<uint64_t>(base));
        digits[n++] = static_cast<Ch>(d < 10 ? '0' + d : 'A' + d - 10);
        magnitude /= static_cast<uint64_t>(base);
    } while (magnitude != 0);
    if (value < 0) digits[n++] = Ch('-');
    Self s;
    s.PrepareAssign(n);
    for (int i = 0; i < n; ++i)
        s.m_text[i] = digits[n - 1 - i];
    s.m_length = n;
    s.m_text[n] = 0;
    return s;
}

// n counts characters without the terminator. The returned pointer is only valid until the next
// growth, because PrepareAppend moves the text into a new array.
template <class Ch, class Self> Ch* TStringCore<Ch, Self>::Reserve(int n) {
    PrepareAppend(n < 0 ? 0 : n);
    return m_text;
}

// Clamping to capacity - 1 keeps room for the terminator: with the inline capacity 21,
// SetLength(30) gives length 20.
template <class Ch, class Self> void TStringCore<Ch, Self>::SetLength(int n) noexcept {
    if (n < 0) n = 0;
    if (n > m_capacity - 1) n = m_capacity - 1;
    m_length = n;
    m_text[n] = 0;
}

// The capacity is kept, so refilling a cleared string does not reallocate.
template <class Ch, class Self> void TStringCore<Ch, Self>::Clear() noexcept {
    m_length = 0;
    m_text[0] = 0;
}

template <class Ch, class Self> Self& TStringCore<Ch, Self>::Append(Ch c) {
    PrepareAppend(m_length + 1);
    m_text[m_length++] = c;
    m_text[m_length] = 0;
    return static_cast<Self&>(*this);
}

template <class Ch, class Self> Self& TStringCore<Ch, Self>::Append(const Ch* text) {
    return Append(text, LengthOf(text));
}

// When the source lies in our own array and growth is needed, it is first copied into a temporary,
// because PrepareAppend frees the old array before memcpy would read it. The recursive call then
// takes the normal path.
template <class Ch, class Self> Self& TStringCore<Ch, Self>::Append(const Ch* chars, int count) {
    if (!chars || count <= 0) return static_cast<Self&>(*this);
    if (chars >= m_text && chars < m_text + m_capacity && m_capacity <= m_length + count) {
        const Self copy(chars, count); // appending a part of ourselves
        return Append(copy.m_text, count);
    }
    PrepareAppend(m_length + count);
    std::memcpy(m_text + m_length, chars, count * sizeof(Ch));
    m_length += count;
    m_text[m_length] = 0;
    return static_cast<Self&>(*this);
}

template <class Ch, class Self> Self& TStringCore<Ch, Self>::Append(const Self& other) {
    return Append(other.m_text, other.m_length);
}

// Negative indexes are ignored. Example: "ab" with SetAt(4, 'x') becomes "ab  x". SetAt(4, 0)
// gives "ab  " with length 4. SetAt(0, 0) empties the string.
template <class Ch, class Self> void TStringCore<Ch, Self>::SetAt(int i, Ch c) {
    if (i < 0) return;
    if (i >= m_length) {
        PrepareAppend(i + 1);
        // Fill any gap so the text never holds stray or uninitialised characters.
        for (int k = m_length; k < i; ++k)
            m_text[k] = Ch(' ');
        m_text[i] = c;
        m_length = i + 1;
        m_text[m_length] = 0;
        if (c == 0) m_length = i;
        return;
    }
    m_text[i] = c;
    if (c == 0) m_length = i;
}

// n is clamped to the length, so Left(99) on "abc" copies "abc".
template <class Ch, class Self> Self TStringCore<Ch, Self>::Left(int n) const {
    if (n < 0) n = 0;
    return Self(m_text, n < m_length ? n : m_length);
}

template <class Ch, class Self> Self TStringCore<Ch, Self>::Right(int n) const {
    if (n < 0) n = 0;
    if (n > m_length) n = m_length;
    return Self(m_text + m_length - n, n);
}

// Example on "abcdef": Mid(2, 2) gives "cd", Mid(2) gives "cdef" and Mid(9) gives the empty
// string.
template <class Ch, class Self> Self TStringCore<Ch, Self>::Mid(int start, int count) const {
    if (start < 0) start = 0;
    if (start > m_length) start = m_length;
    const int rest = m_length - start;
    if (count <= 0 || count > rest) count = rest;
    return Self(m_text + start, count);
}

// An n at or above the length gives the empty string; DropLast(1) on "abc" gives "ab".
template <class Ch, class Self> Self TStringCore<Ch, Self>::DropLast(int n) const {
    if (n < 0) n = 0;
    return Self(m_text, n < m_length ? m_length - n : 0);
}

// Pads on the left. When width does not exceed the length, the text is cut to its last width
// characters: "abc" at width 2 gives "bc", and at width 5 with '0' gives "00abc".
template <class Ch, class Self> Self TStringCore<Ch, Self>::RightJustify(int width, Ch pad) const {
    if (width <= m_length) return Right(width);
    Self s = Filled(width - m_length, pad);
    s.Append(m_text, m_length);
    return s;
}

// Pads on the right, or cuts to the first width characters. SizeHint{width} sizes the array once,
// so the padding appends never regrow it.
template <class Ch, class Self> Self TStringCore<Ch, Self>::LeftJustify(int width, Ch pad) const {
    if (width <= m_length) return Left(width);
    Self s(SizeHint{width});
    s.Append(m_text, m_length);
    while (s.m_length < width)
        s.Append(pad);
    return s;
}

template <class Ch, class Self> int TStringCore<Ch, Self>::Find(Ch c) const noexcept {
    if (c == 0) return -1;
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] == c) return i;
    return -1;
}

template <class Ch, class Self> int TStringCore<Ch, Self>::FindLast(Ch c) const noexcept {
    if (c == 0) return -1;
    for (int i = m_length - 1; i >= 0; --i)
        if (m_text[i] == c) return i;
    return -1;
}

// Compares n characters at each start position with memcmp. An empty or null sub matches at from
// itself while from is within the length; a from past the length gives -1.
template <class Ch, class Self>
int TStringCore<Ch, Self>::Find(const Ch* sub, int from) const noexcept {
    const int n = LengthOf(sub);
    if (from < 0) from = 0;
    for (int i = from; i + n <= m_length; ++i)
        if (std::memcmp(m_text + i, sub, n * sizeof(Ch)) == 0) return i;
    return -1;
}

template <class Ch, class Self> int TStringCore<Ch, Self>::LastSeparator() const noexcept {
    for (int i = m_length - 1; i >= 0; --i)
        if (IsSeparator(m_text[i])) return i;
    return -1;
}

// Example: "dir/sub/f" gives "dir/sub", "C:\f" gives "C:\", and "f" gives the empty string.
template <class Ch, class Self> Self TStringCore<Ch, Self>::DirPart() const {
    const int sep = LastSeparator();
    if (sep < 0) return Self();
    // Keep the separator of a drive prefix such as "X:\".
    if (sep == 2 && m_text[1] == Ch(':')) return Self(m_text, 3);
    return Self(m_text, sep);
}

// With no separator, sep is -1 and the whole text is returned. "dir/f" gives "f", and "dir/" gives
// the empty string.
template <class Ch, class Self> Self TStringCore<Ch, Self>::NamePart() const {
    const int sep = LastSeparator();
    return Self(m_text + sep + 1, m_length - sep - 1);
}

// Only a final '/' is considered: "a/b/" gives "a/b", while "//" and "x//" come back unchanged.
template <class Ch, class Self> Self TStringCore<Ch, Self>::WithoutTrailingSlash() const {
    if (m_length == 0 || m_text[m_length - 1] != Ch('/')) return Self(m_text, m_length);
    // "//" and "x//" style roots keep their slash.
    if ((m_length == 2 || m_length == 3) && m_text[1] == Ch('/')) return Self(m_text, m_length);
    return Self(m_text, m_length - 1);
}

// The empty string stays empty, and a text already ending in '/' is copied unchanged; "a" gives
// "a/".
template <class Ch, class Self> Self TStringCore<Ch, Self>::WithTrailingSlash() const {
    Self s(m_text, m_length);
    if (m_length > 0 && m_text[m_length - 1] != Ch('/')) s.Append(Ch('/'));
    return s;
}

// A negative length means NUL-terminated and is measured by LengthOf. The result is sized once
// through SizeHint, so the two appends never regrow it.
template <class Ch, class Self>
Self TStringCore<Ch, Self>::Concat(const Ch* a, int aLen, const Ch* b, int bLen) {
    if (aLen < 0) aLen = LengthOf(a);
    if (bLen < 0) bLen = LengthOf(b);
    Self s(SizeHint{aLen + bLen});
    s.Append(a, aLen);
    s.Append(b, bLen);
    return s;
}

// Explicit instantiation emits every member here for both character types, which lets the template
// bodies stay out of the header.
template class TStringCore<char, Estring>;
template class TStringCore<wchar_t, Westring>;
