// String and integer fields driven by keys: editing, word moves, selection,
// clipboard, literal input, history list and horizontal scrolling.
#include "dialog_test_support.h"
#include "dialogs/dialog.h"
#include "dialogs/field_history.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/wide_text.h"

#include <gtest/gtest.h>

namespace {

// The usual control codes for Ctrl+C, Q, V, W and X: the letter's code minus 0x40.
constexpr TKeyCode kCtrlC = 0x03, kCtrlQ = 0x11, kCtrlV = 0x16, kCtrlW = 0x17, kCtrlX = 0x18;

// One editing case: a name for the test, the starting text, the keys, and the text and cursor
// position expected afterwards.
struct TFieldCase {
    const char* name;
    const char* initial;
    std::vector<TKeyCode> keys;
    const char* expected;
    int cursor;
};

class FieldKeys : public ::testing::TestWithParam<TFieldCase> {};

// The field's own copy of the text changes as keys arrive, but the bound Westring changes only on
// StoreAll. The test checks both sides.
TEST_P(FieldKeys, EditsTheText) {
    const TFieldCase& c = GetParam();
    THeadlessScreen screen;
    Westring value(c.initial);
    Dialog dialog(-1, 5, 44, 10);
    // The last argument, 30, is the field width in columns.
    StringField* field = dialog.Add<StringField>(1, 1, Group::Start, &value, 30);
    for (TKeyCode k : c.keys)
        screen.Key(k);
    screen.Keys("<Enter>");
    // Enter ends the dialog with 13 after all queued editing keys have been handled.
    ASSERT_EQ(dialog.Run(), 13);
    EXPECT_EQ(U32ToUtf8(field->Text()), c.expected) << c.name;
    EXPECT_EQ(field->CursorPos(), c.cursor) << c.name;
    dialog.StoreAll();
    EXPECT_EQ(U32ToUtf8(ToU32(value)), c.expected) << c.name;
}

// The cursor starts at the end of the initial text, as in the first case ("ab" plus two letters
// leaves it at 4). In "foo bar_baz qux" the underscore counts as part of a word: Ctrl+Left from
// the end stops at 12, then 4. Ctrl+Right from Home stops at 4, then 12. Ctrl+Q makes the next key
// literal, even Enter, which inserts "\r".
INSTANTIATE_TEST_SUITE_P(
    Table, FieldKeys,
    ::testing::Values(
        TFieldCase{"typing appends", "ab", {'c', 'd'}, "abcd", 4},
        TFieldCase{"backspace", "hello", {Key::Backspace}, "hell", 4},
        TFieldCase{"home then del", "hello", {Key::Home, Key::Del}, "ello", 0},
        TFieldCase{"left inserts inside", "ac", {Key::Left, 'b'}, "abc", 2},
        TFieldCase{"ctrl-left by words",
                   "foo bar_baz qux",
                   {Key::CtrlLeft, Key::CtrlLeft},
                   "foo bar_baz qux",
                   4},
        TFieldCase{"ctrl-right by words",
                   "foo bar_baz qux",
                   {Key::Home, Key::CtrlRight, Key::CtrlRight},
                   "foo bar_baz qux",
                   12},
        TFieldCase{"shift-home selects, typing replaces", "hello", {Key::ShiftHome, 'x'}, "x", 1},
        TFieldCase{"shift-left selection deleted by backspace",
                   "hello",
                   {Key::ShiftLeft, Key::ShiftLeft, Key::Backspace},
                   "hel",
                   3},
        TFieldCase{
            "ctrl-shift-left selects a word", "foo bar", {Key::CtrlShiftLeft, Key::Del}, "foo ", 4},
        TFieldCase{"ctrl-backspace deletes the word", "foo bar", {Key::CtrlBackspace}, "foo ", 4},
        TFieldCase{"ctrl-q inserts a control character", "", {kCtrlQ, 0x01}, "\x01", 1},
        TFieldCase{"ctrl-q keeps enter in the field", "a", {kCtrlQ, Key::Enter}, "a\r", 2},
        TFieldCase{"shift-end selects to the end",
                   "hello",
                   {Key::Home, Key::Right, Key::ShiftEnd, Key::Del},
                   "h",
                   1},
        TFieldCase{"ctrl-shift-right selects a word",
                   "foo bar",
                   {Key::Home, Key::CtrlShiftRight, Key::Backspace},
                   "bar",
                   0},
        TFieldCase{"shift-right selection replaced by typing",
                   "abcd",
                   {Key::Home, Key::ShiftRight, Key::ShiftRight, 'x'},
                   "xcd",
                   1},
        TFieldCase{"grey keys insert their characters",
                   "",
                   {Key::GreyPlus, Key::GreyMinus, Key::GreyStar},
                   "+-*",
                   3},
        TFieldCase{
            "backspace at the start does nothing", "ab", {Key::Home, Key::Backspace}, "ab", 0},
        TFieldCase{"del at the end does nothing", "ab", {Key::Del}, "ab", 2}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in instance names, so every
        // other character in the case name becomes '_'.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The same dialog runs several times, each run ending on a queued Esc, and the field keeps its
// text and cursor between runs. The first run selects "wo" (the last two letters) and copies it.
// The second selects everything from the start and cuts it.
TEST(StringField, ClipboardCutCopyPasteAndWord) {
    THeadlessScreen screen;
    Westring value(L"one two");
    Dialog dialog(-1, 5, 44, 10);
    StringField* field = dialog.Add<StringField>(1, 1, Group::Start, &value, 30);
    screen.Key(Key::ShiftLeft);
    screen.Key(Key::ShiftLeft);
    screen.Key(kCtrlC);
    screen.Keys("<Esc>");
    dialog.Run();
    EXPECT_EQ(screen.Frontend().Clipboard(), "wo");
    screen.Key(Key::ShiftHome);
    screen.Key(kCtrlX);
    screen.Keys("<Esc>");
    dialog.Run();
    EXPECT_EQ(screen.Frontend().Clipboard(), "one two");
    EXPECT_TRUE(field->Text().empty());
    // The clipboard is set on the frontend directly; Ctrl+V inserts only the text before the first
    // line feed.
    screen.Frontend().SetClipboardText("pasted\nsecond line");
    screen.Key(kCtrlV);
    screen.Key(Key::Home);
    // Ctrl+W at Home copies the word under the cursor without changing the text.
    screen.Key(kCtrlW);
    screen.Keys("<Esc>");
    dialog.Run();
    EXPECT_EQ(U32ToUtf8(field->Text()), "pasted") << "only the first line is pasted";
    EXPECT_EQ(screen.Frontend().Clipboard(), "pasted") << "Ctrl+W copies the word at the cursor";
}

TEST(StringField, LongTextScrollsToKeepTheCursorVisible) {
    THeadlessScreen screen;
    Westring value(L"0123456789");
    Dialog dialog(-1, 5, 44, 10);
    // A 5-column field showing a 10-character text must scroll.
    StringField* field = dialog.Add<StringField>(1, 1, Group::Start, &value, 5);
    WhenIdle(screen, [&] {
        // The cursor starts after the last character, at 10, so the scroll is 10 - 5 + 1 = 6. That
        // leaves "6789" plus one blank cell for the cursor.
        EXPECT_EQ(field->ScrollPos(), 6);
        EXPECT_EQ(screen.Text(20, 7, 5), "6789 ");
        int column = 0, line = 0;
        screen.Console().GetCursorPos(column, line);
        // The console cursor sits at field column 20 plus 10 - 6 = 24.
        EXPECT_EQ(column, 24);
        EXPECT_EQ(line, 7);
        screen.Keys("<Home><Esc>");
    });
    dialog.Run();
    // Home brings the cursor back to 0, and the view scrolls back with it.
    EXPECT_EQ(field->ScrollPos(), 0);
    EXPECT_EQ(screen.Text(20, 7, 5), "01234");
}

TEST(StringField, MaximumLengthIsKept) {
    THeadlessScreen screen;
    Westring value(L"abc");
    Dialog dialog(-1, 5, 44, 10);
    // The extra argument 4 limits the text length: "abc" takes one more letter, and the rest are
    // dropped.
    StringField* field = dialog.Add<StringField>(1, 1, Group::Start, &value, 10, 4);
    screen.Keys("xyz<Esc>");
    dialog.Run();
    EXPECT_EQ(U32ToUtf8(field->Text()), "abcx");
}

TEST(StringField, AltDownChoosesFromTheHistory) {
    THeadlessScreen screen;
    Westring value;
    // The history holds three entries in this order; Down from the opened list lands on the second
    // one.
    TFieldHistoryList history({Westring(L"one"), Westring(L"two"), Westring(L"three")});
    Dialog dialog(-1, 5, 44, 10);
    StringField* field = dialog.Add<StringField>(1, 1, Group::Start, &value, 20, 255, &history);
    // Alt+Down opens the list, which is still shown while WhenIdle checks the screen.
    screen.Keys("<Alt-Down><Down>");
    WhenIdle(screen, [&] {
        EXPECT_TRUE(screen.Find("three")) << screen.Dump();
        // The first Enter copies the chosen entry into the field; the second ends the dialog.
        screen.Keys("<Enter><Enter>");
    });
    EXPECT_EQ(dialog.Run(), 13);
    EXPECT_EQ(U32ToUtf8(field->Text()), "two");
    // Esc in the list leaves the field alone and keeps the dialog open.
    screen.Keys("<Alt-Down><Esc>!<Enter>");
    EXPECT_EQ(dialog.Run(), 13);
    EXPECT_EQ(U32ToUtf8(field->Text()), "two!");
}

TEST(IntegerField, TakesDigitsOnlyAndStoresTheNumber) {
    THeadlessScreen screen;
    int lines = 25;
    Dialog dialog(-1, 5, 44, 10);
    // The field is 3 columns wide and bound to an int rather than a string.
    dialog.Add<IntegerField>(1, 1, Group::Start, &lines, 3);
    EXPECT_EQ(dialog.Element(0)->Type(), ElementType::IntegerField);
    // Two Backspaces erase "25". Of "5a0", the letter is refused, which leaves "50".
    screen.Keys("<Bs><Bs>5a0<Enter>");
    EXPECT_EQ(dialog.Run(), 13);
    // StoreAll converts the digits back to a number in the bound int.
    dialog.StoreAll();
    EXPECT_EQ(lines, 50);
}

} // namespace
