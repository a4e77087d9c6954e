// The shape shared by Estring and Westring: a NUL-terminated character array
// that lives in a 21-character inline buffer until it outgrows it, with the
// length cached so nothing ever rescans for the terminator.
// Invariants: m_text points at m_inline or at a heap array of m_capacity
// characters owned by the string; m_text[m_length] == 0; the capacity never
// shrinks. Appends grow to n + n/4 + 1, assignments to exactly n + 1.
// Positions and lengths count characters of the class (bytes or code points).
#pragma once

#include <cstdint>

enum class Trim { Left, Right, Both };

// Size hint for construction: up to 20 characters stay inline, more are
// allocated at once.
struct SizeHint {
    int chars;
};

inline constexpr int kStringInlineChars = 21;

template <class Ch, class Self> class TStringCore {
public:
    using Char = Ch;

    TStringCore() noexcept;
    explicit TStringCore(SizeHint hint);
    TStringCore(const Ch* text); // null gives the empty string
    TStringCore(const Ch* chars, int count);
    TStringCore(const Ch* text, Trim how); // isspace / iswspace
    TStringCore(const TStringCore& other);
    TStringCore(TStringCore&& other) noexcept;
    ~TStringCore();
    TStringCore& operator=(const TStringCore& other);
    TStringCore& operator=(TStringCore&& other) noexcept;
    TStringCore& operator=(const Ch* text);

    // n copies of c; n < 1 gives the empty string.
    static Self Filled(int n, Ch c);
    // Digits 0-9 then A-Z; base is clamped to 2..36; negative values get "-".
    static Self FromInteger(int64_t value, int base = 10);

    int Length() const noexcept { return m_length; }
    int Capacity() const noexcept { return m_capacity; }
    bool IsEmpty() const noexcept { return m_length == 0; }
    const Ch* Text() const noexcept { return m_text; }
    operator const Ch*() const noexcept { return m_text; }
    // The character at i, or NUL outside 0..length-1.
    Ch At(int i) const noexcept { return i >= 0 && i < m_length ? m_text[i] : Ch(0); }
    Ch Last() const noexcept { return m_length > 0 ? m_text[m_length - 1] : Ch(0); }

    // Direct access for code that fills the array itself (read(), readlink()):
    // Reserve keeps the content and makes room for n characters plus the
    // terminator; SetLength then fixes the length (clamped to the capacity).
    Ch* Reserve(int n);
    Ch* Buffer() noexcept { return m_text; }
    void SetLength(int n) noexcept;

    void Clear() noexcept;
    Self& Append(Ch c);
    Self& Append(const Ch* text); // null does nothing
    Self& Append(const Ch* chars, int count);
    Self& Append(const Self& other);
    Self& operator+=(Ch c) { return Append(c); }
    Self& operator+=(const Ch* text) { return Append(text); }
    Self& operator+=(const Self& other) { return Append(other); }

    // i >= length extends the string to i + 1, filling any gap with spaces;
    // a NUL below the length cuts it there.
    void SetAt(int i, Ch c);

    Self Left(int n) const;
    Self Right(int n) const;
    // start is clamped; count 0 or one running past the end takes the rest.
    Self Mid(int start, int count = 0) const;
    Self DropLast(int n) const;
    Self RightJustify(int width, Ch pad = Ch(' ')) const;
    Self LeftJustify(int width, Ch pad = Ch(' ')) const;

    // Index or -1; searching for NUL gives -1.
    int Find(Ch c) const noexcept;
    int FindLast(Ch c) const noexcept;
    int Find(const Ch* sub, int from = 0) const noexcept;

    // Paths; separators are '/' and '\\'.
    int LastSeparator() const noexcept;
    Self DirPart() const;
    Self NamePart() const;
    Self WithoutTrailingSlash() const;
    Self WithTrailingSlash() const;

    friend Self operator+(const Self& a, const Ch* b) { return Concat(a.m_text, a.m_length, b); }
    friend Self operator+(const Ch* a, const Self& b) {
        return Concat(a, -1, b.m_text, b.m_length);
    }
    friend Self operator+(const Self& a, const Self& b) {
        return Concat(a.m_text, a.m_length, b.m_text, b.m_length);
    }
    friend Self operator+(const Self& a, Ch b) {
        const Ch one[2] = {b, Ch(0)};
        return Concat(a.m_text, a.m_length, one, b ? 1 : 0);
    }

protected:
    // Exact-size storage for a result of n characters; old content is not kept.
    void PrepareAssign(int n);
    // Growth-rule storage for a total of n characters; old content is kept.
    void PrepareAppend(int n);
    void AssignChars(const Ch* chars, int count);
    static Self Concat(const Ch* a, int aLen, const Ch* b, int bLen = -1);

    Ch* m_text;
    int32_t m_capacity;
    int32_t m_length;
    Ch m_inline[kStringInlineChars];
};
