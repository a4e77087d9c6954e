// The line store keeps a line whose characters are all below U+0100 a byte
// each and any other in 32-bit characters; a line changes kind when its
// text does, in place when the block allows, and what Text gives is always
// the line's current text (the lines widened lately are looked up again,
// never shown stale).
#include "editor/editor_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineStore, LinesChangeKindWithTheirText) {
    struct TStep {
        std::u32string text;
        bool narrow;
    };
    const TStep steps[] = {
        {U"plain", true},
        {U"caf\u00e9 \u00ff", true},    // Latin-1 still a byte each
        {U"\u041f\u0440\u0438", false}, // fits the old block as 32-bit
        {U"ab", true},                  // back to bytes in place
        {U"a much longer line than any before it, \u2014 wide", false},
        {U"", true},
        {std::u32string(1, char32_t{0xDC80}), false}, // a raw byte character
        {U"\U0001F600", false},
    };
    OXEditorLineStore store;
    ASSERT_TRUE(store.Append(U"first", LineEnd::CrLf));
    ASSERT_TRUE(store.Append(U"other", LineEnd::Lf));
    for (const TStep& s : steps) {
        ASSERT_TRUE(store.Replace(0, s.text));
        EXPECT_TRUE(store.Text(0) == s.text);
        EXPECT_EQ(store.Length(0), static_cast<int>(s.text.size()));
        EXPECT_EQ(store.NarrowBytes(0) != nullptr, s.narrow);
        EXPECT_EQ(store.Line(0).End(), LineEnd::CrLf) << "the line end stays";
        EXPECT_TRUE(store.Text(1) == U"other");
    }
}

TEST(LineStore, WidenedLinesAreNeverStale) {
    OXEditorLineStore store;
    constexpr int kLines = 40; // more than the lines kept widened
    for (int i = 0; i < kLines; ++i)
        ASSERT_TRUE(store.Append(U"line " + std::u32string(1, U'a' + i % 26), LineEnd::Lf));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kLines; ++i)
            ASSERT_TRUE(store.Text(i) == U"line " + std::u32string(1, U'a' + i % 26)) << i;
    // A line read (and so widened), changed in place, then read again.
    ASSERT_TRUE(store.Text(3) == U"line d");
    ASSERT_TRUE(store.Replace(3, U"LINE"));
    EXPECT_TRUE(store.Text(3) == U"LINE");
    // Lines moved by an insert and a delete keep their texts.
    ASSERT_TRUE(store.Insert(0, U"new", LineEnd::Lf));
    EXPECT_TRUE(store.Text(4) == U"LINE");
    store.Delete(0);
    EXPECT_TRUE(store.Text(3) == U"LINE");
    // After Clear the pool's memory is used again: nothing old shows.
    ASSERT_TRUE(store.Text(5) == U"line f");
    store.Clear();
    ASSERT_TRUE(store.Append(U"fresh", LineEnd::Lf));
    EXPECT_TRUE(store.Text(0) == U"fresh");
}

TEST(LineStore, AsciiLinesGoStraightIn) {
    OXEditorLineStore store;
    ASSERT_TRUE(store.AppendAscii("hello", LineEnd::Cr));
    ASSERT_TRUE(store.AppendAscii("", LineEnd::Nul));
    EXPECT_TRUE(store.Text(0) == U"hello");
    EXPECT_EQ(store.Line(0).End(), LineEnd::Cr);
    EXPECT_TRUE(store.Text(1).empty());
    ASSERT_TRUE(store.Replace(0, U"hello, \u4e16\u754c and more"));
    EXPECT_TRUE(store.Text(0) == U"hello, \u4e16\u754c and more");
}

} // namespace
