// Code-page naming and conversion through iconv.
#include "foundation/codepage.h"
#include "foundation/westring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring W(const Westring& s) {
    return std::wstring(s.Text(), s.Length());
}
std::string Str(const Estring& s) {
    return std::string(s.Text(), s.Length());
}

TEST(CodePageName, Rules) {
    EXPECT_EQ(Str(CodePageName(878)), "KOI8-R");
    EXPECT_EQ(Str(CodePageName(20866)), "KOI8-R");
    EXPECT_EQ(Str(CodePageName(819)), "ISO-8859-1");
    EXPECT_EQ(Str(CodePageName(1251)), "CP1251");
    EXPECT_EQ(Str(CodePageName(437)), "CP437");
}

TEST(CodePage, ToWideAndBack) {
    Westring w;
    EXPECT_TRUE(w.FromCodePage("\xC0\xE1\xE2 x", 5, 1251));
    EXPECT_EQ(W(w), L"Абв x");
    EXPECT_EQ(Str(w.ToCodePage(1251)), "\xC0\xE1\xE2 x");
    EXPECT_EQ(Str(w.ToCodePage(878)), "\xE1\xC2\xD7 x");
    EXPECT_TRUE(w.FromCodePage(Estring("\xE1\xC2\xD7"), 20866));
    EXPECT_EQ(W(w), L"Абв");
    EXPECT_TRUE(w.FromCodePage("", 0, 1251));
    EXPECT_EQ(w.Length(), 0);
}

TEST(CodePage, RejectedByteBecomesHouseSign) {
    // 0x98 is unassigned in CP1251; CP1253 has holes at 0xAA and 0xD2.
    Westring w;
    EXPECT_FALSE(w.FromCodePage("a\x98"
                                "b",
                                3, 1251));
    EXPECT_EQ(W(w), L"a\u2302b");
    EXPECT_FALSE(w.FromCodePage("\xAA\xD2", 2, 1253));
    EXPECT_EQ(W(w), L"\u2302\u2302");
}

TEST(CodePage, UnknownConverter) {
    Westring w(L"kept?");
    EXPECT_FALSE(w.FromCodePage("abc", 3, 99999));
    EXPECT_EQ(w.Length(), 0);
    EXPECT_EQ(Westring(L"abc").ToCodePage(99999).Length(), 0);
}

TEST(CodePage, OutgoingTransliteratesAndStopsAtRejects) {
    // "€" exists in CP1252, "ü" does not exist in CP437's neighbour KOI8-R:
    // transliteration turns it into a plain letter instead of stopping.
    EXPECT_EQ(Str(Westring(L"a€b").ToCodePage(1252)), "a\x80"
                                                      "b");
    const Estring koi = Westring(L"Über").ToCodePage(878);
    EXPECT_GE(koi.Length(), 1);
    EXPECT_LE(koi.Length(), 4) << "one byte per source character at most";
    // A character with no transliteration ends the output there.
    EXPECT_EQ(Str(Westring(L"ab\U0001F600cd").ToCodePage(1251)).substr(0, 2), "ab");
}

} // namespace
