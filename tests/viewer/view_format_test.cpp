// The fixed texts of the viewer's screen: hex dump lines and the status
// line with its percentage.
#include "viewer/hex_line.h"
#include "viewer/status_line.h"

#include <gtest/gtest.h>

namespace {

// Sixteen bytes make four groups of four separated by a box line, and the 8-digit offset and the
// character column bring the line to 80 cells. The zero byte shows as a dot in the character
// column.
TEST(HexLine, FullLineIsEightyCells) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(0x41 + i);
    bytes[3] = 0;
    const std::u32string line = HexLine(0x1A0, bytes, 16, CCodePageTable::Get(1252));
    EXPECT_EQ(line,
              U"000001A0 41 42 43 00 \u2502 45 46 47 48 \u2502 49 4A 4B 4C \u2502 4D 4E 4F 50  "
              U"ABC.EFGHIJKLMNOP");
    EXPECT_EQ(line.size(), 80u);
}

// A short line keeps its character column at cell 64, where a full line has it, so the line stops
// at 68 cells. Each byte's digits start 3 cells after the one before. An offset wider than 8
// digits is written in full, and a null table is accepted.
TEST(HexLine, ShortLastLineAndLongOffsets) {
    const uint8_t bytes[4] = {0x0D, 0x0A, 0xE9, 0xFF};
    THexCells cells;
    const std::u32string line = HexLine(0x10, bytes, 4, CCodePageTable::Get(1252), &cells);
    EXPECT_EQ(line.substr(0, 22), U"00000010 0D 0A E9 FF \u2502");
    EXPECT_EQ(line.size(), 68u);
    EXPECT_EQ(line.substr(64, 4).substr(2), U"\u00E9\u00FF");
    EXPECT_EQ(cells.digits, (std::vector<int>{9, 12, 15, 18}));
    EXPECT_EQ(cells.character, (std::vector<int>{64, 65, 66, 67}));
    EXPECT_EQ(HexLine(0x123456789, bytes, 1, nullptr).substr(0, 10), U"123456789 ");
}

// A total of zero counts as 100%. The text is always 7 cells with two decimals, and sizes near
// 2^47 must not overflow: 99 << 40 of 100 << 40 gives 99.00%.
TEST(PercentText, Table) {
    EXPECT_EQ(PercentText(0, 0), U"100.00%");
    EXPECT_EQ(PercentText(0, 100), U"  0.00%");
    EXPECT_EQ(PercentText(50, 200), U" 25.00%");
    EXPECT_EQ(PercentText(1, 3), U" 33.33%");
    EXPECT_EQ(PercentText(int64_t{99} << 40, int64_t{100} << 40), U" 99.00%");
}

// At width 80 the size ends at cell 71 and the percentage fills the last 7 cells; 617 of 1234 is
// 50.00%. A long name is cut in the middle, keeping its end.
TEST(StatusLineText, Columns) {
    const std::u32string line = StatusLineText(U"/tmp/file.txt", 1234, 617, 80, false);
    EXPECT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 19), U"View: /tmp/file.txt");
    EXPECT_EQ(line.substr(65, 7), U"   1234");
    EXPECT_EQ(line.substr(73), U" 50.00%");
    // A long name is shortened so that it ends before the size.
    const std::u32string longName = U"/very/long/" + std::u32string(100, U'd') + U"/name.txt";
    const std::u32string cut = StatusLineText(longName, 5, 0, 80, false);
    EXPECT_EQ(cut.substr(64, 1), U" ");
    EXPECT_NE(cut.find(U"name.txt"), std::u32string::npos);
}

} // namespace
