// The editor's buffer driven by edit scripts: after each script the text,
// the cursor, the modified mark and the bookmarks are what a user expects.
#include "buffer_script.h"

#include <gtest/gtest.h>

namespace {

// One table row: the initial text goes through SetText (so it starts saved and unmodified), the
// script runs through TScriptRunner, and the four expected values are then compared. The text has
// lines joined by '\n', and bookmarks use BookmarkText's form of blank-separated "K@line,column".
// Rows that leave out bookmarks default to "", which means no bookmark may be set afterwards.
struct TScriptCase {
    const char* name;
    const char* initial;
    const char* script;
    const char* text;
    TTextPos cursor;
    bool modified;
    const char* bookmarks = "";
};

// Worked example: in "undo away from the change only moves the cursor", typing x at 0,3 gives
// "abcx", and the cursor then goes to 0,0. The first undo only brings the cursor back to the
// change at 0,4 and leaves the text as it is. A second undo, in the next row, reverts the text,
// and the modified mark clears because the text matches what SetText marked as saved.
const TScriptCase kCases[] = {
    {"typing is one record per word", "", "type:hello_world undo", "hello", {0, 5}, true},
    {"typing then undo to the start", "", "type:abc undo", "", {0, 0}, false},
    {"enter splits and undo joins", "abcdef", "at:0,3 enter", "abc\ndef", {1, 0}, true},
    {"undo of enter", "abcdef", "at:0,3 enter undo", "abcdef", {0, 3}, false},
    {"enter drops the blanks it moves", "ab   cd", "at:0,2 enter", "ab\ncd", {1, 0}, true},
    {"auto indent copies the indentation",
     "  x",
     "auto at:0,3 enter type:y",
     "  x\n  y",
     {1, 3},
     true},
    {"auto indent takes the line above when the cursor is in the blanks",
     "\tif\n    a",
     "auto at:1,2 enter",
     "\tif\n  \n\ta",
     {2, 1},
     true},
    {"auto indent ignores blank lines above",
     "  a\n\n",
     "auto at:2,0 enter",
     "  a\n\n\n  ",
     {3, 2},
     true},
    {"backspace at a line start joins", "ab\ncd", "at:1,0 back", "abcd", {0, 2}, true},
    {"backspace run is one record", "hello", "at:0,5 back back back undo", "hello", {0, 5}, false},
    {"del at the end joins", "ab\ncd", "at:0,2 del", "abcd", {0, 2}, true},
    {"del run is one record", "hello", "at:0,1 del del del", "ho", {0, 1}, true},
    {"del run undo", "hello", "at:0,1 del del del undo", "hello", {0, 1}, false},
    {"del at the very end does nothing", "ab", "at:0,2 del", "ab", {0, 2}, false},
    {"undo away from the change only moves the cursor",
     "abc",
     "at:0,3 type:x at:0,0 undo",
     "abcx",
     {0, 4},
     true},
    {"a second undo reverts", "abc", "at:0,3 type:x at:0,0 undo undo", "abc", {0, 3}, false},
    {"undo after a save and a change clears the mark",
     "",
     "type:a save type:b undo",
     "a",
     {0, 1},
     false},
    {"a further undo sets it again", "", "type:a save type:b undo undo", "", {0, 0}, true},
    {"redo back to the saved text", "", "type:a save type:b undo undo redo", "a", {0, 1}, false},
    {"redo past the saved text", "", "type:a save type:b undo undo redo redo", "ab", {0, 2}, true},
    {"a new change empties the redo stack", "", "type:a undo type:b redo", "b", {0, 1}, true},
    {"overstrike replaces and extends", "abc", "over at:0,1 type:XYZ", "aXYZ", {0, 4}, true},
    {"overstrike undo gives the old text",
     "abc",
     "over at:0,1 type:XYZ undo",
     "abc",
     {0, 1},
     false},
    {"open line below", "abc", "at:0,1 openbelow", "abc\n", {1, 0}, true},
    {"delete a line", "a\nb\nc", "at:1,0 delline", "a\nc", {1, 0}, true},
    {"delete the last line clears it", "a\nb", "at:1,1 delline", "a\n", {1, 0}, true},
    {"delete a word left", "one two", "at:0,7 wordleft-del", "one ", {0, 4}, true},
    {"delete a word right", "one two", "at:0,0 wordright-del", "two", {0, 0}, true},
    {"cut a stream block over lines", "abc\ndef\nghi", "mark:0,1-2,1 cut", "ahi", {0, 1}, true},
    {"cut and undo",
     "abc\ndef\nghi",
     "at:2,1 mark:0,1-2,1 cut undo",
     "abc\ndef\nghi",
     {2, 1},
     false},
    {"cut then redo", "abc\ndef\nghi", "at:2,1 mark:0,1-2,1 cut undo redo", "ahi", {0, 1}, true},
    {"paste lines", "ac", "at:0,1 paste:x|y|z", "ax\ny\nzc", {2, 1}, true},
    {"paste replaces a marked block", "abcd", "mark:0,1-0,3 paste:X", "aXd", {0, 2}, true},
    {"column block cut", "abcd\nefgh\nij", "col:0,1-2,3 cut", "ad\neh\ni", {0, 1}, true},
    {"column block cut undo",
     "abcd\nefgh\nij",
     "at:2,2 col:0,1-2,3 cut undo",
     "abcd\nefgh\nij",
     {2, 2},
     false},
    {"column paste pads and adds lines",
     "abc\nd",
     "at:0,2 colpaste:X|Y|Z",
     "abXc\nd Y\n  Z",
     {0, 2},
     true},
    {"shift a block in and out",
     "a\nb\nc",
     "mark:0,0-2,0 shift+ shift+",
     "  a\n  b\nc",
     {0, 2},
     true},
    {"shift out removes what shift in added",
     "a\nb",
     "mark:0,0-1,1 shift+ shift-",
     "a\nb",
     {0, 0},
     true},
    {"bookmark below a new line break moves down",
     "a\nb\nc",
     "bm:0@2,0 bm:1@0,0 at:0,1 enter",
     "a\n\nb\nc",
     {1, 0},
     true,
     "0@3,0 1@0,0"},
    {"bookmark right of the change on its line moves along",
     "abcdef",
     "bm:0@0,4 at:0,1 type:xy",
     "axybcdef",
     {0, 3},
     true,
     "0@0,6"},
    {"bookmark after a split goes to the new line",
     "abcdef",
     "bm:0@0,4 at:0,2 enter",
     "ab\ncdef",
     {1, 0},
     true,
     "0@1,2"},
    {"bookmark at the change stays",
     "abcdef",
     "bm:0@0,2 at:0,2 type:x",
     "abxcdef",
     {0, 3},
     true,
     "0@0,2"},
    {"bookmark below deleted lines moves up and back",
     "a\nb\nc\nd",
     "bm:3@3,0 at:1,0 delline",
     "a\nc\nd",
     {1, 0},
     true,
     "3@2,0"},
    {"bookmark follows undo",
     "a\nb\nc\nd",
     "bm:3@3,0 at:1,0 delline undo",
     "a\nb\nc\nd",
     {1, 0},
     false,
     "3@3,0"},
    {"bookmark inside a deleted block goes to its start",
     "abc\ndef\nghi",
     "bm:0@1,1 mark:0,1-2,1 cut",
     "ahi",
     {0, 1},
     true,
     "0@0,1"},
};

// No state of its own; each run of the test body builds a fresh buffer, so no case sees another's
// edits.
class BufferScript : public ::testing::TestWithParam<TScriptCase> {};

// The same four checks run for every row. The streamed line,index puts the actual cursor into the
// failure message beside the expected one.
TEST_P(BufferScript, GivesTheExpectedState) {
    const TScriptCase& c = GetParam();
    OXEditorBuffer buffer;
    SetText(buffer, c.initial);
    TScriptRunner runner(buffer);
    runner.Run(c.script);
    EXPECT_EQ(BufferText(buffer), c.text);
    // Cursor() is compared as a whole TTextPos, so a row must give the exact index as well as the
    // line.
    EXPECT_EQ(buffer.Cursor(), c.cursor) << buffer.Cursor().line << "," << buffer.Cursor().index;
    EXPECT_EQ(buffer.Modified(), c.modified);
    EXPECT_EQ(BookmarkText(buffer), c.bookmarks);
}

// Test names may hold only letters, digits and '_', so every other character becomes '_'; for
// example "del at the end joins" becomes "del_at_the_end_joins". Two rows whose names differ only
// in punctuation would therefore collide. The unsigned char cast keeps isalnum defined for bytes
// above 0x7F.
INSTANTIATE_TEST_SUITE_P(Scripts, BufferScript, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TScriptCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A freshly built buffer, with no SetText, already counts one empty line and has nothing to undo
// or redo.
TEST(Buffer, AnEmptyBufferHoldsOneEmptyLine) {
    OXEditorBuffer buffer;
    EXPECT_EQ(buffer.LineCount(), 1);
    EXPECT_EQ(buffer.LineText(0), U"");
    EXPECT_FALSE(buffer.Modified());
    EXPECT_EQ(buffer.Undo(), ApplyResult::Nothing);
    EXPECT_EQ(buffer.Redo(), ApplyResult::Nothing);
}

// 1001 Enter presses make 1002 lines. The undo stack holds no more than kLimit records, and
// undoing until Undo stops returning Applied has to succeed exactly 1000 times. The first Enter is
// never undone, so two lines remain and the buffer stays modified; each record that was undone
// sits on the redo stack.
TEST(Buffer, OnlyTheNewestThousandChangesCanBeUndone) {
    OXEditorBuffer buffer;
    TScriptRunner runner(buffer);
    for (int i = 0; i < 1001; ++i)
        runner.edits.Enter(); // each a record of its own
    EXPECT_EQ(buffer.LineCount(), 1002);
    EXPECT_EQ(buffer.UndoStack().Count(), TUndoStack::kLimit);
    int applied = 0;
    while (buffer.Undo() == ApplyResult::Applied)
        ++applied;
    EXPECT_EQ(applied, 1000);
    EXPECT_EQ(buffer.LineCount(), 2) << "the first change stays";
    EXPECT_TRUE(buffer.Modified()) << "the loaded text is out of reach";
    EXPECT_EQ(buffer.RedoStack().Count(), 1000);
}

// Typing works on a working copy of the cursor's line, so the store still holds "one" while
// LineText already gives "one!". Moving the cursor to another line writes the copy back into the
// store.
TEST(Buffer, TheCurrentLineGoesBackWhenTheCursorLeaves) {
    OXEditorBuffer buffer;
    SetText(buffer, "one\ntwo");
    TScriptRunner runner(buffer);
    runner.Run("at:0,3 type:!");
    EXPECT_EQ(buffer.Store().Text(0), U"one") << "typing works on the copy";
    EXPECT_EQ(buffer.LineText(0), U"one!");
    buffer.SetCursor(TTextPos{1, 0});
    EXPECT_EQ(buffer.Store().Text(0), U"one!");
}

// The cursor sits at index 10 inside a line that is already kMaxLineLength long, so inserting is
// refused and leaves the length unchanged. Overstrike replaces the character at the cursor
// instead, so the same key succeeds.
TEST(Buffer, TypingStopsAtTheLongestLine) {
    OXEditorBuffer buffer;
    SetText(buffer, std::string(kMaxLineLength, 'x'));
    TEditSettings settings;
    CEditCommands edits(buffer, settings);
    buffer.SetCursor(TTextPos{0, 10});
    EXPECT_FALSE(edits.Type(U'y'));
    EXPECT_EQ(buffer.LineLength(0), kMaxLineLength);
    settings.overstrike = true;
    EXPECT_TRUE(edits.Type(U'y')) << "overstrike does not make the line longer";
}

TEST(Buffer, NewLineBreaksTakeTheFileLineEnd) {
    OXEditorBuffer buffer;
    SetText(buffer, "ab\ncd");
    buffer.SetFileLineEnd(LineEnd::CrLf);
    TEditSettings settings;
    CEditCommands edits(buffer, settings);
    buffer.SetCursor(TTextPos{1, 1});
    ASSERT_TRUE(edits.Enter());
    EXPECT_EQ(buffer.LineEndOf(1), LineEnd::CrLf);
    EXPECT_EQ(buffer.LineEndOf(2), LineEnd::None) << "the last line keeps having none";
    buffer.SetFileLineEnd(LineEnd::Mixed);
    buffer.SetCursor(TTextPos{0, 1});
    ASSERT_TRUE(edits.Enter());
    EXPECT_EQ(buffer.LineEndOf(0), LineEnd::Lf) << "in a mixed file the line's own";
}

// The three lines end CrLf, Cr and None. Deleting the block 0,0–2,1 joins them into one line, and
// the undo must give each line back its own end, not the file's.
TEST(Buffer, UndoGivesBackTheLineEndsOfJoinedLines) {
    OXEditorBuffer buffer;
    SetText(buffer, "a\nb\nc");
    buffer.Store().SetEnd(0, LineEnd::CrLf);
    buffer.Store().SetEnd(1, LineEnd::Cr);
    buffer.SetFileLineEnd(LineEnd::Mixed);
    TEditSettings settings;
    CEditCommands edits(buffer, settings);
    buffer.Block() = TBlock{TTextPos{0, 0}, TTextPos{2, 1}, true, false};
    ASSERT_TRUE(edits.DeleteBlock());
    EXPECT_EQ(buffer.LineCount(), 1);
    ASSERT_EQ(buffer.Undo(), ApplyResult::Applied);
    EXPECT_EQ(buffer.LineEndOf(0), LineEnd::CrLf);
    EXPECT_EQ(buffer.LineEndOf(1), LineEnd::Cr);
    EXPECT_EQ(buffer.LineEndOf(2), LineEnd::None);
}

// After load, two records were made: "_one" at the end and, after the break that at: inserts, "x"
// at the start. Returning to the saved state undoes both, and both stay redoable. In the second
// part, typing y and saving makes "ybase" the saved text, and the undo then leaves "base".
// Returning to the saved state now has to move forward through redo.
TEST(Buffer, ReturningToTheSavedStateUndoesOrRedoes) {
    OXEditorBuffer buffer;
    SetText(buffer, "base");
    TScriptRunner runner(buffer);
    runner.Run("at:0,4 type:_one at:0,0 type:x");
    ASSERT_TRUE(buffer.Modified());
    EXPECT_TRUE(buffer.ReturnToSavedState());
    EXPECT_EQ(BufferText(buffer), "base");
    EXPECT_EQ(buffer.RedoStack().Count(), 2) << "the dropped changes can be redone";

    runner.Run("at:0,0 type:y save undo");
    ASSERT_TRUE(buffer.Modified());
    EXPECT_TRUE(buffer.ReturnToSavedState());
    EXPECT_EQ(BufferText(buffer), "ybase");
}

} // namespace
