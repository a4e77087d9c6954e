// The shared conversions between the text types: every form of a text
// reaches every other unchanged, invalid UTF-8 survives as Latin-1, code
// pages and embedded NULs are respected.
#include "foundation/text_convert.h"

#include <gtest/gtest.h>

namespace {

TEST(TextConvert, EveryFormRoundTrips) {
    const std::u32string samples[] = {
        U"",
        U"plain",
        U"\u00e9t\u00e9",
        U"\u20ac 5",
        U"\U0001F600 smile",
        std::u32string(U"nul\0inside", 10),
        U"\u4e2d\u6587",
    };
    for (const std::u32string& text : samples) {
        const std::string utf8 = U32ToUtf8(text);
        SCOPED_TRACE(utf8);
        EXPECT_EQ(Utf8ToU32(utf8), text);
        const Westring w = ToWestring(text);
        EXPECT_EQ(w.Length(), static_cast<int>(text.size()));
        EXPECT_EQ(ToU32(w), text);
        EXPECT_EQ(ToU32(Utf8ToWestring(utf8)), text);
        EXPECT_EQ(ToUtf8String(w), utf8);
        const std::wstring wide = ToWstring(w);
        EXPECT_EQ(WideToU32(wide), text);
        EXPECT_EQ(U32ToWide(text), wide);
        EXPECT_EQ(ToU32(ToWestring(std::wstring_view(wide))), text);
        EXPECT_EQ(WideToUtf8(wide), utf8);
        EXPECT_EQ(ToStdString(ToEstring(utf8)), utf8);
    }
}

TEST(TextConvert, DecodingNeverFails) {
    EXPECT_EQ(Utf8ToU32("a\xE9z"), U"a\u00e9z") << "a stray byte is kept as Latin-1";
    EXPECT_EQ(Utf8ToU32("\xC3"), U"\u00c3") << "a cut sequence as well";
    EXPECT_EQ(CodePageToU32("\x82", 850), U"\u00e9");
    EXPECT_EQ(CodePageToU32("A\xB0", 437), U"A\u2591");
}

} // namespace
