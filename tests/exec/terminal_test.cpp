// The terminal emulation as byte scripts: bytes go in, the screen text,
// attributes and cursor of an in-memory grid come out. Every script is also
// fed cut at each byte position, which must give the same screen.
#include "exec/memory_grid.h"
#include "exec/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 10-by-4 grid keeps wrap and scroll cases to a few bytes. Attribute 0x07 fills cells that
// nothing has been written to.
constexpr int kCols = 10;
constexpr int kLines = 4;
constexpr uint8_t kDefault = 0x07;

// The scroll-back sink stores each line that leaves the screen as trimmed text, and the reply sink
// collects bytes the terminal sends back. grid must stay declared before term, because members are
// built in declaration order and term is built from grid.
struct TRun {
    CMemoryGrid grid{kCols, kLines, TCell{U' ', kDefault}};
    CTerminal term{grid, kDefault};
    std::vector<std::string> scrollback;
    std::string replies;

    explicit TRun(bool recordScrollback = true) {
        if (recordScrollback)
            term.SetScrollbackSink([this](const TCell* line, int n) {
                // The sink receives only a cell pointer and a count, so the cells are copied into
                // a one-row grid to reuse TextTrimmed.
                CMemoryGrid one(n, 1);
                one.WriteCells(0, 0, line, n);
                scrollback.push_back(one.TextTrimmed(0));
            });
        term.SetReplySink([this](std::string_view b) { replies += b; });
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int l = 0; l < kLines; ++l)
            rows.push_back(grid.TextTrimmed(l));
        return rows;
    }
    std::string Attrs(int line) const {
        std::string out;
        char buf[4];
        for (int c = 0; c < kCols; ++c) {
            // Two lowercase hex digits per column, 20 characters for the 10 columns.
            snprintf(buf, sizeof buf, "%02x", grid.At(c, line).attr);
            out += buf;
        }
        return out;
    }
};

struct TScript {
    const char* name;
    std::string input;
    std::vector<std::string> rows; // all kLines rows, trailing blanks trimmed
    int col, row;                  // cursor afterwards
};

// Each row is shown between bars so trailing blanks and empty rows are visible in a failure
// message.
std::string Describe(const TRun& r) {
    std::string s;
    for (const auto& row : r.Rows())
        s += "|" + row + "|\n";
    return s + "cursor " + std::to_string(r.grid.CursorColumn()) + "," +
           std::to_string(r.grid.CursorLine());
}

// Built once as a static and handed by reference to INSTANTIATE_TEST_SUITE_P below.
const std::vector<TScript>& Scripts() {
    // Worked rows: in "CUU CUD CUF CUB", CUP 3;3 puts the cursor at column 2, row 2. Up writes "1"
    // on row 1, 2B drops to row 3 where "2" lands at column 3, 3C moves to column 7 for "3", and
    // 5D returns to column 3, where "4" overwrites the "2". In "TAB stops at the last column",
    // tabs go 1→8→9 and then stay at 9. In "last column defers the wrap", CR after column 9
    // returns on the same row.
    static const std::vector<TScript> scripts = {
        {"plain text", "abc", {"abc", "", "", ""}, 3, 0},
        {"CR LF", "ab\r\ncd", {"ab", "cd", "", ""}, 2, 1},
        {"LF keeps the column", "ab\ncd", {"ab", "  cd", "", ""}, 4, 1},
        {"VT and FF move down",
         "a\x0b"
         "b\x0c"
         "c",
         {"a", " b", "  c", ""},
         3,
         2},
        {"BS stops at column 0", "ab\b\b\bX", {"Xb", "", "", ""}, 1, 0},
        {"TAB to the next multiple of 8", "a\tb", {"a       b", "", "", ""}, 9, 0},
        {"TAB stops at the last column", "a\t\t\tb", {"a        b", "", "", ""}, 9, 0},
        {"BEL prints nothing",
         "a\x07"
         "b",
         {"ab", "", "", ""},
         2,
         0},
        {"other controls print nothing",
         "a\x01\x02\x7f"
         "b",
         {"ab", "", "", ""},
         2,
         0},
        {"auto-wrap at the margin", "0123456789ab", {"0123456789", "ab", "", ""}, 2, 1},
        {"last column defers the wrap", "0123456789\r", {"0123456789", "", "", ""}, 0, 0},
        {"LF at the bottom scrolls", "1\r\n2\r\n3\r\n4\r\n5", {"2", "3", "4", "5"}, 1, 3},
        {"OSC with BEL is consumed",
         "a\x1b]0;title\x07"
         "b",
         {"ab", "", "", ""},
         2,
         0},
        {"OSC with ST is consumed", "a\x1b]2;t\x1b\\b", {"ab", "", "", ""}, 2, 0},
        {"DCS is consumed", "a\x1bP1$qm\x1b\\b", {"ab", "", "", ""}, 2, 0},
        {"APC and PM are consumed",
         "a\x1b_Gx=1;AAAA\x1b\\\x1b^pm\x1b\\b",
         {"ab", "", "", ""},
         2,
         0},
        {"ESC 7 and ESC 8",
         "ab\x1b"
         "7\r\ncd\x1b"
         "8X",
         {"abX", "cd", "", ""},
         3,
         0},
        {"ESC M at the top scrolls down", "a\r\nb\x1b[H\x1bMc", {"c", "a", "b", ""}, 1, 0},
        {"ESC M moves up", "a\r\nb\x1bMc", {"ac", "b", "", ""}, 2, 0},
        {"ESC D and ESC E",
         "a\x1b"
         "Db\x1b"
         "Ec",
         {"a", " b", "c", ""},
         1,
         2},
        {"line drawing set", "\x1b(0qx\x1b(Bq", {"\u2500\u2502q", "", "", ""}, 3, 0},
        {"SO and SI switch to G1", "\x1b)0\x0eq\x0fq", {"\u2500q", "", "", ""}, 2, 0},
        {"unknown escapes are ignored",
         "a\x1b#8\x1bZ"
         "b",
         {"ab", "", "", ""},
         2,
         0},
        {"CUU CUD CUF CUB",
         "\x1b[3;3H\x1b[A1\x1b[2B2\x1b[3C3\x1b[5D4",
         {"", "  1", "", "   4   3"},
         4,
         3},
        {"cursor moves stop at the edges",
         "\x1b[99A\x1b[99D1\x1b[99B\x1b[99C2",
         {"1", "", "", "         2"},
         9,
         3},
        {"CHA, VPA, CUP",
         "\x1b[5Ga\x1b[3db\x1b[2;9Hc\x1b[Hd",
         {"d   a", "        c", "     b", ""},
         1,
         0},
        {"CUP without parameters homes", "abc\x1b[H", {"abc", "", "", ""}, 0, 0},
        {"CUP is clamped to the screen", "\x1b[40;40Hx", {"", "", "", "         x"}, 9, 3},
        {"CNL and CPL", "\x1b[2;5H\x1b[Ea\x1b[2Fb", {"b", "", "a", ""}, 1, 0},
        {"ED 0", "aaa\r\nbbb\r\nccc\x1b[2;2H\x1b[J", {"aaa", "b", "", ""}, 1, 1},
        {"ED 1", "aaa\r\nbbb\r\nccc\x1b[2;2H\x1b[1J", {"", "  b", "ccc", ""}, 1, 1},
        {"ED 2", "aaa\r\nbbb\x1b[2J", {"", "", "", ""}, 3, 1},
        {"EL 0, 1, 2",
         "abcd\x1b[3G\x1b[K\r\nabcd\x1b[2G\x1b[1K\r\nabcd\x1b[2K",
         {"ab", "  cd", "", ""},
         4,
         2},
        {"IL in the region", "1\r\n2\r\n3\r\n4\x1b[2;1H\x1b[L", {"1", "", "2", "3"}, 0, 1},
        {"DL in the region", "1\r\n2\r\n3\r\n4\x1b[2;1H\x1b[2M", {"1", "4", "", ""}, 0, 1},
        {"ICH", "abcdef\x1b[2G\x1b[2@", {"a  bcdef", "", "", ""}, 1, 0},
        {"DCH", "abcdef\x1b[2G\x1b[2P", {"adef", "", "", ""}, 1, 0},
        {"ECH", "abcdef\x1b[2G\x1b[2X", {"a  def", "", "", ""}, 1, 0},
        {"SU and SD", "1\r\n2\r\n3\x1b[S\x1b[2T", {"", "", "2", "3"}, 1, 2},
        {"REP repeats the last character", "ab\x1b[3b", {"abbbb", "", "", ""}, 5, 0},
        {"insert mode", "abc\x1b[2G\x1b[4hXY\x1b[4lZ", {"aXYZc", "", "", ""}, 4, 0},
        {"scroll region keeps lines outside",
         "top\x1b[2;3r\x1b[2;1Ha\r\nb\r\nc\x1b[4;1Hlast",
         {"top", "b", "c", "last"},
         4,
         3},
        {"scroll region: reverse index at its top",
         "1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[2;1H\x1bMx",
         {"1", "x", "2", "4"},
         1,
         1},
        {"region reset without parameters", "\x1b[2;3r\x1b[r\x1b[4;1H\n", {"", "", "", ""}, 0, 3},
        {"DECSC/DECRC through 1048",
         "ab\x1b[?1048h\x1b[3;3Hx\x1b[?1048ly",
         {"aby", "", "  x", ""},
         3,
         0},
        {"CSI s and u", "ab\x1b[s\x1b[3;3Hx\x1b[uy", {"aby", "", "  x", ""}, 3, 0},
        {"alternate screen 1049 restores screen and cursor",
         "main\x1b[?1049h\x1b[Hfull\x1b[3;3Hscreen\x1b[?1049l!",
         {"main!", "", "", ""},
         5,
         0},
        {"alternate screen 1047 restores the screen",
         "main\x1b[?1047hxx\x1b[?1047l",
         {"main", "", "", ""},
         6,
         0},
        {"alternate screen 47 restores the screen",
         "main\x1b[?47h\x1b[2Jxx\x1b[?47l",
         {"main", "", "", ""},
         6,
         0},
        {"wide characters take two cells",
         "a\u4e2d"
         "b",
         {"a\u4e2d b", "", "", ""},
         4,
         0},
        {"a wide character at the margin wraps",
         "012345678\u4e2d",
         {"012345678", "\u4e2d", "", ""},
         2,
         1},
        {"combining marks take no cell", "e\u0301x", {"ex", "", "", ""}, 2, 0},
        {"invalid UTF-8 becomes U+FFFD",
         "a\xff"
         "b\xc3(",
         {"a\ufffd"
          "b\ufffd(",
          "", "", ""},
         5,
         0},
        {"256 and true colours print nothing",
         "\x1b[38;5;208m\x1b[48;2;1;2;3mab",
         {"ab", "", "", ""},
         2,
         0},
        {"xterm extras print nothing",
         "\x1b[?2004h\x1b[?1000h\x1b[?1006h\x1b[2 "
         "q\x1b[>4;1m\x1b[>1u\x1b[?12h\x1b[22;0;0t\x1b[!pab",
         {"ab", "", "", ""},
         2,
         0},
        {"CAN aborts a sequence",
         "a\x1b[3\x18"
         "b",
         {"ab", "", "", ""},
         2,
         0},
        {"controls inside a sequence act", "a\x1b[\r2Cb", {"a b", "", "", ""}, 3, 0},
        {"RIS clears and homes",
         "abc\r\ndef\x1b"
         "c",
         {"", "", "", ""},
         0,
         0},
        {"auto-wrap off overwrites the last column",
         "\x1b[?7l0123456789ab",
         {"012345678b", "", "", ""},
         9,
         0},
        {"origin mode addresses inside the region",
         "\x1b[2;3r\x1b[?6h\x1b[1;1Hx\x1b[9;1Hy",
         {"", "x", "y", ""},
         1,
         2},
    };
    return scripts;
}

class TerminalScript : public ::testing::TestWithParam<TScript> {};

TEST_P(TerminalScript, ScreenAndCursor) {
    const TScript& s = GetParam();
    TRun whole;
    whole.term.Feed(s.input);
    EXPECT_EQ(whole.Rows(), s.rows) << Describe(whole);
    EXPECT_EQ(whole.grid.CursorColumn(), s.col) << Describe(whole);
    EXPECT_EQ(whole.grid.CursorLine(), s.row) << Describe(whole);
}

// Each script is fed in two pieces cut at every byte, then one byte at a time. Escape sequences
// and UTF-8 split across Feed calls must therefore give the same rows and cursor column as a
// single feed.
TEST_P(TerminalScript, AnySplitGivesTheSameScreen) {
    const TScript& s = GetParam();
    TRun whole;
    whole.term.Feed(s.input);
    for (size_t cut = 1; cut < s.input.size(); ++cut) {
        TRun split;
        split.term.Feed(s.input.substr(0, cut));
        split.term.Feed(s.input.substr(cut));
        ASSERT_EQ(split.Rows(), whole.Rows()) << "cut at byte " << cut;
        ASSERT_EQ(split.grid.CursorColumn(), whole.grid.CursorColumn()) << "cut at byte " << cut;
    }
    TRun bytewise;
    for (char c : s.input)
        bytewise.term.Feed(std::string_view(&c, 1));
    EXPECT_EQ(bytewise.Rows(), whole.Rows());
}

// gtest names allow only letters, digits and underscores, so every other character becomes '_'.
// The index is appended to keep names unique.
INSTANTIATE_TEST_SUITE_P(Scripts, TerminalScript, ::testing::ValuesIn(Scripts()),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n + "_" + std::to_string(info.index);
                         });

struct TSgr {
    std::string params;
    uint8_t attr;
};

// The cases show the background in the high nibble and the foreground in the low one. Bright
// foregrounds set 0x08 and bright backgrounds 0x80, as 101 giving 0xC7 shows. "34;41;7" builds
// 0x41 and then reverse swaps it to 0x14. Out-of-range 38;5;300 is ignored, so "38;5;300;1" leaves
// grey plus bold, 0x0F.
TEST(TerminalRendition, AttributeOfEachCode) {
    // Default attribute 0x07: light grey on black.
    const std::vector<TSgr> cases = {
        {"", 0x07},
        {"0", 0x07},
        {"1", 0x0F},
        {"4", 0x87},
        {"4;24", 0x07},
        {"7", 0x70},
        {"7;27", 0x07},
        {"31", 0x04},
        {"32", 0x02},
        {"33", 0x06},
        {"34", 0x01},
        {"35", 0x05},
        {"36", 0x03},
        {"37", 0x07},
        {"30", 0x00},
        {"41", 0x47},
        {"44", 0x17},
        {"91", 0x0C},
        {"94", 0x09},
        {"101", 0xC7},
        {"104", 0x97},
        {"31;39", 0x07},
        {"31;99", 0x07},
        {"41;49", 0x07},
        {"101;109", 0x07},
        {"1;22", 0x07},
        {"10", 0x07},
        {"3;5;9", 0x07},
        {"34;41;7", 0x14},
        {"1;94", 0x09},
        {"31;1;0", 0x07},
        {"38;5;1", 0x04},
        {"38;5;9", 0x0C},
        {"48;5;4", 0x17},
        {"38;5;196", 0x0C},
        {"38;5;232", 0x00},
        {"38;5;255", 0x0F},
        {"38;2;255;0;0", 0x0C},
        {"48;2;0;0;128", 0x17},
        {"38:2::0:255:0", 0x0A},
        {"38:5:2", 0x02},
        {"38;2;255;255;255;1", 0x0F},
        {"38;5;208", 0x0E},
        {"38;5;300;1", 0x0F},
    };
    for (const TSgr& c : cases) {
        TRun r;
        // Each case starts a fresh terminal. The "x" must print too, which proves every parameter
        // was consumed rather than leaking into the text.
        r.term.Feed("\x1b[" + c.params + "mx");
        EXPECT_EQ(r.grid.At(0, 0).attr, c.attr) << "SGR " << c.params;
        EXPECT_EQ(r.grid.TextTrimmed(0), "x") << "SGR " << c.params;
    }
}

TEST(TerminalRendition, ErasingUsesTheCurrentColours) {
    TRun r;
    // EL 2 fills the erased row with the current blue background; the row below keeps the default.
    r.term.Feed("\x1b[44m\x1b[2K");
    EXPECT_EQ(r.Attrs(0), "17171717171717171717");
    EXPECT_EQ(r.Attrs(1), "07070707070707070707");
}

TEST(TerminalRendition, ResetGoesBackToTheConsoleColour) {
    // With console colour 0x1E, red gives 0x14 on the kept blue background, and reset returns to
    // 0x1E instead of 0x07. Reverse swaps the nibbles into 0xE1.
    CMemoryGrid grid(kCols, kLines, TCell{U' ', 0x1E});
    CTerminal term(grid, 0x1E);
    term.Feed("\x1b[31ma\x1b[0mb\x1b[7mc");
    EXPECT_EQ(grid.At(0, 0).attr, 0x14);
    EXPECT_EQ(grid.At(1, 0).attr, 0x1E);
    EXPECT_EQ(grid.At(2, 0).attr, 0xE1);
}

TEST(TerminalScrollback, LinesLeavingAWholeScreenRegionAreRecorded) {
    TRun r;
    // Six lines on four rows push two off the top. SU 2 then records two more, so explicit
    // scrolling counts like line feeds.
    r.term.Feed("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    EXPECT_EQ(r.scrollback, (std::vector<std::string>{"1", "2"}));
    r.term.Feed("\x1b[2S");
    EXPECT_EQ(r.scrollback, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST(TerminalScrollback, NothingFromARegionOrTheAlternateScreen) {
    TRun r;
    // Lines scrolled out of a partial region or on the alternate screen are not recorded. After
    // the region is reset and the main screen is back, one line feed on the bottom row records
    // exactly one line.
    r.term.Feed("\x1b[1;3r\x1b[3;1H\n\n\n");
    r.term.Feed("\x1b[r\x1b[?1049h\x1b[4;1Hx\n\n\ny\x1b[?1049l");
    EXPECT_TRUE(r.scrollback.empty());
    r.term.Feed("\x1b[4;1H\n");
    EXPECT_EQ(r.scrollback.size(), 1u);
}

TEST(TerminalScrollback, DeletingLinesIsNotScrolling) {
    TRun r;
    r.term.Feed("a\r\nb\x1b[H\x1b[M");
    EXPECT_TRUE(r.scrollback.empty());
    EXPECT_EQ(r.grid.TextTrimmed(0), "b");
}

TEST(TerminalScrollback, SwitchedOffRecordsNothing) {
    // Without a sink nothing is recorded, yet the screen still scrolls, leaving "2" on top.
    TRun r(false);
    r.term.Feed("1\r\n2\r\n3\r\n4\r\n5");
    EXPECT_TRUE(r.scrollback.empty());
    EXPECT_EQ(r.grid.TextTrimmed(0), "2");
}

TEST(TerminalModes, FlagsFollowTheirSequences) {
    TRun r;
    EXPECT_FALSE(r.term.ApplicationCursorKeys());
    // ?1h sets application cursor keys and ESC = the keypad. ?2004h turns on bracketed paste, ?25l
    // hides the cursor in both the terminal and the grid, and 4h is insert mode. The second feed
    // turns each of them off again.
    r.term.Feed("\x1b[?1h\x1b=\x1b[?2004h\x1b[?25l\x1b[4h");
    EXPECT_TRUE(r.term.ApplicationCursorKeys());
    EXPECT_TRUE(r.term.ApplicationKeypad());
    EXPECT_TRUE(r.term.BracketedPaste());
    EXPECT_FALSE(r.term.CursorVisible());
    EXPECT_FALSE(r.grid.CursorVisible());
    EXPECT_TRUE(r.term.InsertMode());
    r.term.Feed("\x1b[?1l\x1b>\x1b[?2004l\x1b[?25h\x1b[4l");
    EXPECT_FALSE(r.term.ApplicationCursorKeys());
    EXPECT_FALSE(r.term.ApplicationKeypad());
    EXPECT_FALSE(r.term.BracketedPaste());
    EXPECT_TRUE(r.grid.CursorVisible());
    EXPECT_FALSE(r.term.InsertMode());
    // Several modes in one sequence.
    r.term.Feed("\x1b[?1;2004h");
    EXPECT_TRUE(r.term.ApplicationCursorKeys());
    EXPECT_TRUE(r.term.BracketedPaste());
}

TEST(TerminalModes, AlternateScreenLeftOpenIsClosedAtTheEnd) {
    TRun r;
    r.term.Feed("shell\x1b[?1049h\x1b[2Jfull screen");
    EXPECT_TRUE(r.term.AlternateScreen());
    // Finish leaves an alternate screen still open, bringing back the main screen's text.
    r.term.Finish();
    EXPECT_FALSE(r.term.AlternateScreen());
    EXPECT_EQ(r.grid.TextTrimmed(0), "shell");
}

TEST(TerminalModes, BellRingsTheGrid) {
    TRun r;
    r.term.Feed("\x07\x07");
    EXPECT_EQ(r.grid.Bells(), 2);
}

TEST(TerminalReplies, StatusAndAttributeRequestsAreAnswered) {
    TRun r;
    // After CUP 3;5, the position report answers 1-based row;column as "3;5R". Status 5n answers
    // "0n", and primary and secondary device attributes each get their own fixed reply.
    r.term.Feed("\x1b[3;5H\x1b[6n\x1b[5n\x1b[c\x1b[>c");
    EXPECT_EQ(r.replies, "\x1b[3;5R\x1b[0n\x1b[?1;2c\x1b[>0;0;0c");
}

TEST(TerminalParser, LongParameterListsAndHugeNumbersAreSafe) {
    TRun r;
    std::string many = "\x1b[";
    for (int i = 0; i < 100; ++i)
        many += "1;";
    // 100 parameters and numbers far beyond int range must neither crash nor wrap. The huge CUP is
    // clamped, so "x" lands in the bottom-right cell (9,3).
    r.term.Feed(many + "99999999999999m\x1b[99999999999999;99999999999999Hx");
    EXPECT_EQ(r.grid.At(kCols - 1, kLines - 1).ch, U'x');
}

} // namespace
