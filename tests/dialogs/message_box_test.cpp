// Message boxes: every button set with its results, line breaking, the
// detail line, size and colours.
#include "console/colours.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_colours.h"
#include "dialogs/message_box.h"
#include "dialogs/path_shorten.h"
#include "dialogs/wide_text.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a flag value passed to MessageBox, the keys queued before it runs, and the
// result it must return.
struct TBoxCase {
    uint8_t flags;
    const char* keys;
    int expected;
};

// Each TBoxCase below runs as its own test instance under the AllSets prefix.
class MessageBoxResults : public ::testing::TestWithParam<TBoxCase> {};

TEST_P(MessageBoxResults, ReturnTheButtonCharacter) {
    const TBoxCase& c = GetParam();
    THeadlessScreen screen;
    // Keys are queued on the headless screen before MessageBox starts, so the box's own input loop
    // reads them as if typed.
    screen.Keys(c.keys);
    // On failure the queued key string is printed, which tells apart cases that share a flag
    // value.
    EXPECT_EQ(MessageBox("Question?", Westring(), c.flags), c.expected) << c.keys;
}

// Enter accepts the focused first button ('y' for sets 0 and 1, 'r' for set 3), and Esc gives 27.
// Moving right onto the last button and pressing Enter also gives 27. Letters work with or without
// Alt and in either case ("Y" gives 'y'). Tab moves the focus, yet Tab then Enter in set 2 still
// gives 'y'.
INSTANTIATE_TEST_SUITE_P(AllSets, MessageBoxResults,
                         ::testing::Values(TBoxCase{0, "<Enter>", 'y'}, TBoxCase{0, "<Esc>", 27},
                                           TBoxCase{0, "<Alt-o>", 'y'}, TBoxCase{1, "<Enter>", 'y'},
                                           TBoxCase{1, "<Right><Enter>", 27}, TBoxCase{1, "Y", 'y'},
                                           TBoxCase{2, "<Alt-s>", 's'}, TBoxCase{2, "a", 'a'},
                                           TBoxCase{2, "<Alt-e>", 'e'},
                                           TBoxCase{2, "<Tab><Enter>", 'y'},
                                           TBoxCase{3, "<Enter>", 'r'}, TBoxCase{3, "<Alt-r>", 'r'},
                                           TBoxCase{3, "S", 's'},
                                           TBoxCase{3, "<Right><Right><Enter>", 27},
                                           TBoxCase{4, "<Alt-d>", 'd'}, TBoxCase{4, "E", 'e'},
                                           TBoxCase{0x14, "<Esc>", 27}));

// Drawing and the call are split: WhenIdle checks the screen once the box is waiting for input,
// then sends Esc so that the MessageBox call after it can return.
TEST(MessageBox, LayoutButtonsAndColours) {
    THeadlessScreen screen;
    WhenIdle(screen, [&] {
        // Set 1: width 20, so 24 columns, 5 lines high, a third of the way down.
        int column = 0, line = 0;
        // Find reports the column and line of the message's first character; the frame and button
        // positions are then checked relative to it.
        ASSERT_TRUE(screen.Find("Are you sure you want to exit OX/L ?", &column, &line))
            << screen.Dump();
        EXPECT_EQ(line, (25 - 5) / 3 + 1);
        // The double-line top-left corner is one line above the text and two columns to its left
        // (the frame plus one blank).
        EXPECT_EQ(screen.Text(column - 2, line - 1, 1), "\u2554");
        EXPECT_TRUE(screen.Find("[ OK ] [ Cancel ]"));
        // This box is drawn in the Messages colour class; the next box, with flags 3, uses Errors.
        EXPECT_EQ(screen.AttrAt(column, line), ColourOf(ColourClass::Messages));
        screen.Keys("<Esc>");
    });
    EXPECT_EQ(MessageBox("Are you sure you want to exit OX/L ?", Westring(), 0x11), 27);

    WhenIdle(screen, [&] {
        EXPECT_TRUE(screen.Find("[ Retry ] [ Skip ] [ Cancel ]")) << screen.Dump();
        int column = 0, line = 0;
        ASSERT_TRUE(screen.Find("Cannot open", &column, &line));
        // The second box must switch to the error colour class; only the message cell is checked.
        EXPECT_EQ(screen.AttrAt(column, line), ColourOf(ColourClass::Errors));
        EXPECT_TRUE(screen.Find("/tmp/file"));
        screen.Keys("<Esc>");
    });
    // A non-empty second argument is shown as an extra detail line below the message, which is why
    // "/tmp/file" appears on screen.
    EXPECT_EQ(MessageBox("Cannot open", L"/tmp/file", 3), 27);
}

// A colour is readable on an attribute when it differs from the background
// (intensity aside).
bool Readable(uint8_t attr) {
    // Only the low three bits of each nibble are compared, so 0x7F (bright white on grey) still
    // counts as unreadable.
    return (attr & 0x07) != ((attr >> 4) & 0x07);
}

TEST(MessageBox, HotLettersOfButtonsReadInTheErrorColour) {
    // The quit question: error colours; "_OK" loses the focus to "Cancel"
    // and is drawn in the box's own colour.
    THeadlessScreen screen;
    // Right is queued before the box opens, so focus has already moved from OK to Cancel when the
    // screen is checked.
    screen.Keys("<Right>");
    WhenIdle(screen, [&] {
        int column = 0, line = 0;
        ASSERT_TRUE(screen.Find("[ OK ] [ Cancel ]", &column, &line)) << screen.Dump();
        // At column + 2 is the 'O' of "[ OK ]", the hot letter; column + 3 is the plain 'K'.
        const uint8_t ok = screen.AttrAt(column + 2, line);
        // Only the background nibble must match the error colour; the foreground is chosen so the
        // letter stays readable.
        EXPECT_EQ(ok & 0xF0, ColourOf(ColourClass::Errors) & 0xF0);
        EXPECT_TRUE(Readable(ok)) << std::hex << int(ok);
        // Still marked: not the colour of the rest of the label.
        EXPECT_NE(ok, screen.AttrAt(column + 3, line));
        screen.Keys("<Esc>");
    });
    EXPECT_EQ(MessageBox("Are you sure you want to exit OX/L ?", Westring(), kMbOkCancel), 27);
}

TEST(MessageBox, HotAttributeStandsOutOnEveryColourClass) {
    // The candidates are every configured colour class, the dialog window and focus colours, and
    // all 16 backgrounds paired with the hot foreground itself. The last group is the case where
    // the configured hot colour may clash with its background.
    std::vector<uint8_t> colours(Colours().begin(), Colours().end());
    colours.push_back(DialogColours().window);
    colours.push_back(DialogColours().focus);
    // Every background with a foreground equal to the hot one.
    for (int bg = 0; bg < 16; ++bg)
        colours.push_back(static_cast<uint8_t>(bg << 4 | (DialogColours().hotForeground & 0x0F)));
    for (const uint8_t colour : colours) {
        // HotAttrOn must keep the background, give a foreground that Readable accepts, and never
        // return the plain foreground unchanged; otherwise the hot letter would not stand out from
        // the rest of its label.
        const uint8_t hot = HotAttrOn(colour);
        EXPECT_EQ(hot & 0xF0, colour & 0xF0) << std::hex << int(colour);
        EXPECT_TRUE(Readable(hot)) << std::hex << int(colour) << " -> " << int(hot);
        EXPECT_NE(hot & 0x0F, colour & 0x0F) << std::hex << int(colour);
    }
    // Where the configured hot colour reads, it is used as it is.
    EXPECT_EQ(HotAttrOn(0x70), 0x74);
    // On 0x4F the result keeps background 4 and moves the foreground from F to E.
    EXPECT_EQ(HotAttrOn(0x4F), 0x4E);
}

TEST(MessageBox, LongLinesBreakAtTheLastBlank) {
    const std::u32string word(10, U'w');
    std::u32string text;
    for (int i = 0; i < 8; ++i)
        text += word + U" ";
    // The text is 88 characters long (eight 10-letter words, each followed by a blank). Blanks
    // fall at 10, 21, 32, 43, 54, 65 and 76, so the last one within 72 is at 65. The first line
    // ends there, and that blank is dropped.
    const auto lines = BreakMessageLines(text, 72);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 65u); // six words and five blanks
    // The rest starts at 66 and keeps its trailing blank: 22 characters.
    EXPECT_EQ(lines[1], word + U" " + word + U" ");
    // A line with no blank at all is cut hard at the width: 100 becomes 72 + 28.
    const auto hard = BreakMessageLines(std::u32string(100, U'x'), 72);
    ASSERT_EQ(hard.size(), 2u);
    EXPECT_EQ(hard[0].size(), 72u);
    EXPECT_EQ(hard[1].size(), 28u);
    // An explicit line feed forces a break even though the text fits.
    EXPECT_EQ(BreakMessageLines(U"a\nb", 72).size(), 2u);
}

// Sixty lines cannot fit on a 25-line screen. The box is clamped to the top, and the text lines
// that do not fit are left out, so the OK row stays on screen.
TEST(MessageBox, TooManyLinesStillFitOnTheScreen) {
    THeadlessScreen screen;
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\n";
    WhenIdle(screen, [&] {
        int column = 0, line = 0;
        ASSERT_TRUE(screen.Find("line 0", &column, &line)) << screen.Dump();
        EXPECT_EQ(line, 1) << "the box starts at the top line";
        ASSERT_TRUE(screen.Find("[ OK ]", &column, &line)) << screen.Dump();
        EXPECT_EQ(line, 23) << "the button row stays inside the screen";
        EXPECT_FALSE(screen.Find("line 21"));
        screen.Keys("<Enter>");
    });
    EXPECT_EQ(MessageBox(Westring(text.c_str()), Westring(), kMbOk), 'y');
}

TEST(MessageBox, DetailLineIsShortened) {
    // The path is 120 characters long (11 + 100 + 9), well over the 72 columns allowed.
    const std::u32string path = U"/home/user/" + std::u32string(100, U'd') + U"/name.txt";
    const std::u32string shortened = ShortenPath(path, 72);
    EXPECT_EQ(shortened.size(), 72u);
    // The head is kept up to its first directory, and "..." marks the cut. The file name at the
    // tail is kept whole, and the middle fills the rest to exactly 72.
    EXPECT_EQ(shortened.substr(0, 9), U"/home/...");
    EXPECT_EQ(shortened.substr(shortened.size() - 9), U"/name.txt");
    // Paths that already fit come back unchanged.
    EXPECT_EQ(ShortenPath(U"/short", 72), U"/short");
    // With room for fewer characters than any head plus "...", only the tail that fits is kept.
    EXPECT_EQ(ShortenPath(U"abcdefgh", 3), U"fgh");

    THeadlessScreen screen;
    WhenIdle(screen, [&] {
        int column = 0, line = 0;
        EXPECT_TRUE(screen.Find(U32ToUtf8(shortened), &column, &line)) << screen.Dump();
        screen.Keys("<Enter>");
    });
    // The full path is passed in; the screen must show the shortened form worked out above.
    EXPECT_EQ(MessageBox("Error", ToWestring(path), 0), 'y');
}

} // namespace
