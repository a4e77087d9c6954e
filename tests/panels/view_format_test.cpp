// Panel display texts: column widths per style, size texts, name cutting,
// permissions, date and time, and the status line variants.
#include "foundation/options.h"
#include "panels/column_layout.h"
#include "panels/dir_search.h"
#include "panels/entry.h"
#include "panels/size_text.h"
#include "panels/status_line.h"
#include "panels/view_text.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Builds a test entry with NewEntry. An attrib of 0 leaves it a plain, unmarked file.
EntryPtr MakeEntry(const wchar_t* name, uint64_t size, uint16_t attrib = 0) {
    EntryPtr e(NewEntry(name));
    e->size = size;
    e->attrib = attrib;
    return e;
}

TEST(ColumnLayout, WidthsPerStyle) {
    struct Case {
        int style;
        int width;
        std::vector<int> expect;
    };
    // Each row of expected widths plus one separator cell between neighbours fills the panel minus
    // two cells. For example, full style at 80 gives 51+10+8+6 = 75, plus 3 separators, which
    // makes 78.
    const Case cases[] = {
        {kStyleFull, 80, {51, 10, 8, 6}}, // inside 78: 40 spare cells shared out
        {kStyleFull, 40, {13, 8, 8, 6}},  // inside 38: no spare cell at all
        {kStyleBrief, 80, {26, 26, 24}},  // three name columns, two separators
        {kStyleBriefWide, 80, {39, 38}},  // two name columns, the last pass favours the first
        {kStyleWide, 40, {8, 29}},        // 38 - 37 - 1 = 0 spare
        {kStyleWide, 80, {10, 67}},         {kStyleUnix, 80, {35, 10, 9, 10, 10}},
        {kStyleFull, 132, {103, 10, 8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        const auto& columns = ColumnsOfStyle(c.style);
        const std::vector<int> w = ComputeColumnWidths(columns, c.width);
        EXPECT_EQ(w, c.expect);
        // One separator per gap: n columns need n-1 extra cells.
        const int used = std::accumulate(w.begin(), w.end(), 0) + int(w.size()) - 1;
        EXPECT_LE(used, c.width - 2);
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_GE(w[i], columns[i].minimum);
            EXPECT_LE(w[i], columns[i].maximum);
        }
    }
}

TEST(ColumnLayout, PanelPlacement) {
    struct Case {
        int columns;
        bool leftOn;
        int leftWidth;
        bool rightOn;
        int rightWidth;
        bool leftActive;
        TPanelPlace left, right;
    };
    // The cases show the rules. Two half panels split the screen, and an odd 81 gives the extra
    // column to the right one. A disabled panel gets {0, 0}. When both are full width, only the
    // active one is placed.
    const Case cases[] = {
        {80, true, kWidthHalf, true, kWidthHalf, true, {0, 40}, {40, 40}},
        {132, true, kWidthHalf, true, kWidthHalf, true, {0, 66}, {66, 66}},
        {81, true, kWidthHalf, true, kWidthHalf, true, {0, 40}, {40, 41}},
        {80, false, kWidthHalf, true, kWidthHalf, true, {0, 0}, {40, 40}},
        {80, true, kWidthFull, true, kWidthHalf, false, {0, 80}, {0, 0}},
        {80, true, kWidthFull, true, kWidthFull, false, {0, 0}, {0, 80}},
        {132, true, kWidthForcedHalf, false, kWidthHalf, true, {0, 66}, {0, 0}},
        {80, false, kWidthHalf, false, kWidthHalf, true, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const TPanelPlacement p =
            PlacePanels(c.columns, c.leftOn, c.leftWidth, c.rightOn, c.rightWidth, c.leftActive);
        EXPECT_EQ(p.left.column, c.left.column);
        EXPECT_EQ(p.left.width, c.left.width);
        EXPECT_EQ(p.right.column, c.right.column);
        EXPECT_EQ(p.right.width, c.right.width);
    }
}

TEST(SizeText, PlainAndSeparatedForms) {
    struct Case {
        uint64_t size;
        int width;
        bool sep;
        const wchar_t* expect;
    };
    // A number that overflows the width is divided by 1024 and truncated, not rounded. For
    // example, 123456789 / 1024 = 120563.27, which gives 120563K. 12345678901 still needs 9 cells
    // in K, so it goes on to M: 11773.7 becomes 11773M. With separators, 1234567890123 overflows
    // in K and in M and ends as 1,149G.
    const Case cases[] = {
        {123456789, 8, false, L" 120563K"},
        {12345678901ull, 8, false, L"  11773M"},
        {99999999, 8, false, L"99999999"},
        {100000000, 8, false, L"  97656K"},
        {0, 8, false, L"       0"},
        {1234, 8, true, L"   1,234"},
        {1234567, 8, true, L"  1,205K"},
        {123456789, 10, true, L"  120,563K"},
        {123456789, 8, true, L"120,563K"},
        {1234567890123ull, 8, true, L"  1,149G"},
        {UINT64_MAX / 2, 25, false, L"      9223372036854775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(SizeText(c.size, c.width, c.sep), c.expect);
    }
}

TEST(SizeText, DirectoryWords) {
    // The word sits between the two marker characters and is centred with spaces inside them. At
    // width 9 the odd spare cell goes before the left marker.
    EXPECT_EQ(DirWordText(DirWord::UpDir, 8), L"\x10UP-DIR\x11");
    EXPECT_EQ(DirWordText(DirWord::UpDir, 10), L"\x10 UP-DIR \x11");
    EXPECT_EQ(DirWordText(DirWord::UpDir, 9), L" \x10UP-DIR\x11");
    EXPECT_EQ(DirWordText(DirWord::SubDir, 10), L"\x10 SUBDIR \x11");
    EXPECT_EQ(DirWordText(DirWord::Link, 8), L"\x10 LINK \x11");
    EXPECT_EQ(DirWordText(DirWord::Link, 10), L"\x10  LINK  \x11");

    EntryPtr up = MakeEntry(L"..", 0, kAttrDirectory);
    // The ".." directory shows the up-dir word instead of a size.
    EXPECT_EQ(EntrySizeText(*up, 8, false), L"\x10UP-DIR\x11");
    EntryPtr sized = MakeEntry(L"src", 4096, kAttrDirectory);
    sized->sizeFromTree = 1;
    // A directory with sizeFromTree set shows its size as a number.
    EXPECT_EQ(EntrySizeText(*sized, 8, false), L"    4096");
    EntryPtr unknown = MakeEntry(L"x", UINT64_MAX);
    // A size of UINT64_MAX prints as a blank cell of the full width.
    EXPECT_EQ(EntrySizeText(*unknown, 8, false), L"        ");
}

TEST(ViewText, NameCutting) {
    struct Case {
        const wchar_t* name;
        int width;
        bool keepExt;
        const wchar_t* expect;
    };
    // With keepExt, the stem is cut and the cut mark goes before the extension.
    // "averyverylongname.txt" at 12 keeps 7 letters, the mark and ".txt". An extension too long
    // for the width is itself cut, as in "name" + mark + ".with". A leading dot does not count as
    // an extension.
    const Case cases[] = {
        {L"short.txt", 12, true, L"short.txt"},
        {L"averyverylongname.txt", 12, true, L"averyve\x10.txt"},
        {L"averyverylongname.txt", 12, false, L"averyverylo\x10"},
        {L"name.withaverylongextension", 10, true, L"name\x10.with"},
        {L"noextensionatall", 8, true, L"noexten\x10"},
        {L".hiddenlongname", 8, true, L".hidden\x10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width);
        const std::wstring cut = CutName(c.name, c.width, c.keepExt);
        EXPECT_EQ(cut, c.expect);
        // Whatever the case, the cut text never exceeds the width.
        EXPECT_LE(static_cast<int>(cut.size()), c.width);
    }
}

TEST(ViewText, MarksTakeACell) {
    // A link gets an '@' after its name, and the cell is padded to its width.
    EXPECT_EQ(NameCellText(L"link", kAttrLink, 8, true), L"link@   ");
    // A link to a directory gets no '@'.
    EXPECT_EQ(NameCellText(L"dirlink", kAttrLink | kAttrDirectory, 8, true), L"dirlink ");
    EXPECT_EQ(NameCellText(L".profile", kAttrHidden, 9, true), L".profile\u2591");
    // The hidden-file shade keeps its cell, so a name that no longer fits is cut first. ".profi" +
    // mark + shade makes 8 cells.
    EXPECT_EQ(NameCellText(L".profile", kAttrHidden, 8, true), L".profi\x10\u2591");
    // The ".." entry gets no shade even when marked hidden.
    EXPECT_EQ(NameCellText(L"..", kAttrDirectory | kAttrHidden, 4, true), L"..  ");
}

TEST(ViewText, Permissions) {
    struct Case {
        uint32_t mode;
        const wchar_t* expect;
    };
    // Setuid and setgid show 's' over an execute bit and 'S' without one. Sticky shows 't' or 'T'
    // in the same way. The directory type bit 0040000 does not change the text.
    const Case cases[] = {
        {04755, L"rwsr-xr-x"}, {01777 | 0040000, L"rwxrwxrwt"},
        {02644, L"rw-r-Sr--"}, {0644, L"rw-r--r--"},
        {04644, L"rwSr--r--"}, {01776, L"rwxrwxrwT"},
        {02755, L"rwxr-sr-x"}, {0, L"---------"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PermissionText(c.mode), c.expect) << std::oct << c.mode;
}

TEST(ViewText, DateAndTime) {
    // 2024-03-07 15:04 UTC (tests run with TZ=UTC).
    const int64_t t = 1709823840;
    TDateTimeFormat f;
    f.dateOrder = 0;
    EXPECT_EQ(DateText(t, f), L"03-07-24");
    f.dateOrder = 1;
    EXPECT_EQ(DateText(t, f), L"07-03-24");
    f.dateOrder = 2;
    f.dateSeparator = L'.';
    EXPECT_EQ(DateText(t, f), L"24.03.07");
    f.timeMode = 12;
    // In 12-hour mode hour 15 prints as " 3" with a trailing 'p'. Hour 0 and hour 12 both print as
    // "12", with 'a' and 'p'.
    EXPECT_EQ(TimeText(t, f), L" 3:04p");
    EXPECT_EQ(TimeText(t - 15 * 3600, f), L"12:04a");
    EXPECT_EQ(TimeText(t - 3 * 3600, f), L"12:04p");
    f.timeMode = 24;
    // 24-hour mode pads the time to 6 cells, so hour 0 becomes "  0:04".
    EXPECT_EQ(TimeText(t, f), L" 15:04");
    EXPECT_EQ(TimeText(t - 15 * 3600, f), L"  0:04");
}

TEST(StatusLine, Variants) {
    EntryPtr file = MakeEntry(L"notes.txt", 1234);
    EntryPtr link = MakeEntry(L"cur", 3, kAttrLink);
    const int width = 38;

    TStatusFacts f;
    f.style = kStyleFull;
    f.current = file.get();
    f.taggedCount = 1;
    f.taggedSize = 1234;
    std::wstring text = ComposeStatusLine(f, width).text;
    ASSERT_EQ(text.size(), size_t(width));
    const std::wstring body = L"1234 bytes in 1 selected file";
    // The tag summary is centred. The body has 29 cells, so in 38 there are (38-29)/2 = 4 spaces
    // on the left and 5 on the right.
    const size_t left = (width - body.size()) / 2;
    EXPECT_EQ(text,
              std::wstring(left, L' ') + body + std::wstring(width - left - body.size(), L' '));

    f.thousandSep = true;
    EXPECT_NE(ComposeStatusLine(f, width).text.find(L"1,234 bytes in 1 selected file "),
              std::wstring::npos);
    f.taggedCount = 3;
    f.taggedSize = 123456789012ull;
    EXPECT_NE(ComposeStatusLine(f, 60).text.find(L"123,456,789,012 bytes in 3 selected files"),
              std::wstring::npos);
    // Too long for the room left: the size shrinks to K.
    EXPECT_EQ(ComposeStatusLine(f, width).text, L"120,563,270K bytes in 3 selected files");

    TStatusFacts none;
    none.style = kStyleFull;
    // With no current entry and nothing tagged, the line says the directory is empty, padded on
    // the right.
    EXPECT_EQ(ComposeStatusLine(none, width).text, FitLeft(L"Directory is empty", width));

    TStatusFacts l;
    l.style = kStyleFull;
    l.current = link.get();
    l.linkTarget = L"/usr/share/current";
    // A link shows its name, a double angle mark and the link target.
    EXPECT_EQ(ComposeStatusLine(l, width).text, FitLeft(L"cur \u00BB /usr/share/current", width));

    const std::wstring search = L"rea";
    l.search = &search;
    const TStatusLine s = ComposeStatusLine(l, width);
    EXPECT_EQ(s.text, FitLeft(L"Search: rea", width));
    // The cursor stands just past the query: "Search: rea" is 11 cells long.
    EXPECT_EQ(s.cursorColumn, 11);
    const std::wstring longSearch(60, L'x');
    l.search = &longSearch;
    const TStatusLine cut = ComposeStatusLine(l, 20);
    // The query is cut to 11 x's so the last cell stays free for the cursor at column 19.
    EXPECT_EQ(cut.text, L"Search: " + std::wstring(11, L'x') + L" ");
    EXPECT_EQ(cut.cursorColumn, 19);

    l.readError = kNoMedium;
    // A read error replaces the link and search text. kNoMedium and EACCES give different
    // messages.
    EXPECT_EQ(ComposeStatusLine(l, width).text, FitLeft(L" No disk in drive", width));
    l.readError = EACCES;
    EXPECT_EQ(ComposeStatusLine(l, width).text, FitLeft(L" Error reading drive", width));

    // Other styles show the entry as full style draws it.
    TStatusFacts b;
    b.style = kStyleBrief;
    b.current = file.get();
    const std::wstring brief = ComposeStatusLine(b, width).text;
    EXPECT_EQ(brief.substr(0, 9), L"notes.txt");
    // In brief style the line starts with the name and shows the size right-aligned in 8 cells.
    EXPECT_NE(brief.find(L"    1234 "), std::wstring::npos);
}

TEST(TreePrefix, ConnectingLines) {
    EXPECT_EQ(TreePrefix(0, 0, false), L"");
    // The bit at the node's own depth picks the connector with a later sibling. The third argument
    // turns the horizontal stroke into '+'.
    EXPECT_EQ(TreePrefix(1, 0b10, false), L"\u251C\u2500");
    EXPECT_EQ(TreePrefix(1, 0, true), L"\u2514+");
    // Each ancestor level takes two cells: a vertical bar when its bit is set, otherwise blanks.
    // At depth 3 with mask 0b0010, level 1 draws the bar, level 2 draws blanks, and the node draws
    // its last-child corner.
    EXPECT_EQ(TreePrefix(3, 0b0010, false), L"\u2502   \u2514\u2500");
    EXPECT_EQ(TreePrefix(2, 0b110, false), L"\u2502 \u251C\u2500");
}

} // namespace
