// Conversions: Latin-1 widening and narrowing, UTF-8 both ways, UTF-16.
#include "foundation/westring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies exactly Length() characters instead of stopping at the first NUL, so the row with an
// embedded zero compares in full.
std::wstring W(const Westring& s) {
    return std::wstring(s.Text(), s.Length());
}
// The narrow twin of W, also built from the counted length.
std::string Str(const Estring& s) {
    return std::string(s.Text(), s.Length());
}

// Each row gives the input bytes, the exact wide text FromUtf8 must leave behind and its return
// value. Rows marked false show that decoding still fills the string, keeping each undecodable
// byte as the character of the same value, and only the result reports the problem.
TEST(Utf8Decode, StressTable) {
    struct Case {
        std::string bytes;
        std::wstring text;
        bool valid;
    } cases[] = {
        {"abc", L"abc", true},
        {"\xC3\xA9", L"\u00E9", true},
        {"\xE9", L"\u00E9", false},                // Latin-1 byte survives
        {"\xE2\x82\xAC", L"\u20AC", true},         // three bytes
        {"\xF0\x9F\x98\x80", L"\U0001F600", true}, // four bytes
        {"\xF0\x90\x90\xA8", L"\U00010428", true},
        {"\xC0\xAF", std::wstring(1, L'/'), true},       // overlong is not rejected
        {"\xED\xA0\x80", std::wstring(1, 0xD800), true}, // nor is a surrogate
        {"\xE2\x82", L"\u00E2\u0082", false},            // truncated at the end
        {"\xE2\x82x", L"\u00E2\u0082x", false},          // broken by a non-continuation
        {"\x80", L"\u0080", false},                      // lone continuation
        {"\xFF\xFE", L"\u00FF\u00FE", false},
        {"\xC0\x80", std::wstring(1, static_cast<wchar_t>(-1)), false}, // decodes to 0
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3), true},
        {"", L"", true},
    };
    for (const Case& c : cases) {
        Westring w;
        // The byte count is passed explicitly, so the embedded-zero row is decoded past its NUL.
        EXPECT_EQ(w.FromUtf8(c.bytes.data(), static_cast<int>(c.bytes.size())), c.valid)
            << testing::PrintToString(c.bytes);
        EXPECT_EQ(W(w), c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(w.Length(), static_cast<int>(c.text.size()));
    }
}

// The text holds the lowest and highest character of each encoded length from one to four bytes,
// so every encoder branch and its boundaries are exercised before decoding back.
TEST(Utf8Encode, RoundTripsEveryLength) {
    const std::wstring text = L"a\u00E9\u20AC\U0001F600\U0010FFFF\u07FF\u0800\uFFFF";
    const Estring utf8 = Westring(text.c_str()).ToUtf8();
    EXPECT_EQ(Str(utf8), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xDF\xBF\xE0\xA0"
                         "\x80\xEF\xBF\xBF");
    Westring back;
    EXPECT_TRUE(back.FromUtf8(utf8));
    EXPECT_EQ(W(back), text);
}

TEST(Utf8Encode, LongTextGrowsPastTheReservation) {
    // A reservation of length + length/4 is 300 + 75 = 375 bytes here, well short of the 900
    // needed, so ToUtf8 must keep growing its buffer as it writes.
    std::wstring text(300, L'\u20AC'); // 900 bytes, far beyond length + length/4
    const Estring utf8 = Westring(text.c_str()).ToUtf8();
    EXPECT_EQ(utf8.Length(), 900);
    Westring back;
    EXPECT_TRUE(back.FromUtf8(utf8));
    EXPECT_EQ(W(back), text);
}

TEST(Latin1, WidenAndNarrow) {
    const Estring bytes("A\xE9\xFF");
    const Westring wide = Westring::Widen(bytes);
    EXPECT_EQ(W(wide), L"A\u00E9\u00FF");
    // Widen gives each byte the code point of the same value; Narrow truncates each character to
    // its low byte and reports no loss.
    EXPECT_EQ(Str(Westring(L"A\u00E9\u0141").Narrow()), "A\xE9\x41"); // low 8 bits of U+0141
}

TEST(Utf16, SurrogatePairsJoined) {
    Westring w;
    // A valid high/low pair is joined into one code point. The lone low surrogate and the high
    // surrogate followed by 'b' are each copied as a single unit. The final 0 ends the array for
    // the overload without a count.
    const char16_t units[] = {u'a', 0xD83D, 0xDE00, 0xDC00, 0xD800, u'b', 0};
    w.FromUtf16(units);
    EXPECT_EQ(W(w), std::wstring(L"a\U0001F600") + wchar_t(0xDC00) + wchar_t(0xD800) + L"b");
    const char16_t cut[] = {u'x', 0xD83D, 0xDE00};
    w.FromUtf16(cut, 2); // a pair split by the count is not joined past it
    EXPECT_EQ(W(w), std::wstring(L"x") + wchar_t(0xD83D));
    // A null pointer leaves an empty string rather than failing.
    w.FromUtf16(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(w.Length(), 0);
}

} // namespace
