// Dialog::Run driven by keys and mouse on a headless console: elements,
// focus within and between groups, hot letters, accelerators, mouse rules.
#include "dialog_test_support.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_colours.h"
#include "dialogs/list_box_strings.h"
#include "dialogs/progress.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"

#include <gtest/gtest.h>

namespace {

// A 44 x 10 dialog centred on an 80 x 25 screen: interior starts at (19, 6).
constexpr int kLeft = 18, kTop = 5, kInX = 19, kInY = 6;

// Elements get ids 0 to 3 in the order they are added. The two check boxes form one group and the
// two buttons another, and Run returns the pressed button's code, 13 or 27.
struct TwoBoxes : ::testing::Test {
    THeadlessScreen screen;
    bool alpha = false;
    bool beta = true;
    std::unique_ptr<Dialog> dialog;
    void SetUp() override {
        dialog = std::make_unique<Dialog>(-1, kTop, 44, 14);
        dialog->Add<CheckBox>(1, 1, Group::Start, &alpha, "_Alpha");
        dialog->Add<CheckBox>(1, 2, Group::Join, &beta, "_Beta");
        dialog->Add<PushButton>(7, 4, Group::Start, 13, "_OK");
        dialog->Add<PushButton>(15, 4, Group::Join, 27, "Cancel");
    }
};

// The keys toggle Alpha on, move down, and toggle Beta off. The WhenIdle callback checks the
// screen once those three keys are used up, then queues Enter, which ends Run with the OK code.
TEST_F(TwoBoxes, SpaceTogglesAndOkStoresTheValues) {
    ASSERT_EQ(dialog->Left(), kLeft);
    screen.Keys("<Space><Down><Space>");
    WhenIdle(screen, [&] {
        EXPECT_EQ(screen.Text(kInX + 1, kInY + 1, 10), "[X]  Alpha");
        EXPECT_EQ(screen.Text(kInX + 1, kInY + 2, 9), "[ ]  Beta");
        EXPECT_EQ(screen.Text(kInX + 7, kInY + 4, 18), "[ OK ]  [ Cancel ]");
        screen.Keys("<Enter>");
    });
    EXPECT_EQ(dialog->Run(), 13);
    EXPECT_FALSE(alpha) << "nothing is stored before StoreAll";
    dialog->StoreAll();
    EXPECT_TRUE(alpha);
    EXPECT_FALSE(beta);
}

// Both Esc and a Key::Notify in the queue end Run with 27.
TEST_F(TwoBoxes, EscCancelsAndNotificationCancels) {
    screen.Keys("<Space><Esc>");
    EXPECT_EQ(dialog->Run(), 27);
    screen.Key(Key::Notify);
    EXPECT_EQ(dialog->Run(), 27);
}

// Three presses of Down in a two-member group go 0, 1, 0, 1. Each group keeps its own last focus,
// which is what Shift+Tab and the later Tab return to.
TEST_F(TwoBoxes, ArrowsStayInTheGroupAndTabMovesBetweenGroups) {
    // Down wraps inside the two check boxes.
    screen.Keys("<Down><Down><Down><Esc>");
    dialog->Run();
    EXPECT_EQ(dialog->FocusId(), 1);
    // Tab goes to the buttons, Right to Cancel, Shift+Tab back to the box
    // that had the focus in the first group.
    screen.Keys("<Tab><Right>");
    screen.Key(Key::ShiftTab);
    screen.Keys("<Esc>");
    dialog->Run();
    EXPECT_EQ(dialog->FocusId(), 1);
    // Tab returns to the button group's selected member, Cancel; Enter presses it.
    screen.Keys("<Tab><Enter>");
    EXPECT_EQ(dialog->Run(), 27);
    EXPECT_EQ(dialog->FocusId(), 3);
}

// With box 1 disabled, Down has nowhere to go. With both boxes disabled, the focus moves to the
// first button, id 2.
TEST_F(TwoBoxes, DisabledElementsAreSkipped) {
    dialog->Element(1)->SetEnabled(false);
    screen.Keys("<Down><Esc>");
    dialog->Run();
    EXPECT_EQ(dialog->FocusId(), 0) << "the only enabled box of its group keeps the focus";
    dialog->Element(0)->SetEnabled(false);
    screen.Keys("<Esc>");
    dialog->Run();
    EXPECT_EQ(dialog->FocusId(), 2) << "focus correction moves to the next group";
}

// An underscore marks a hot letter, so "Cancel" has none and the count is 3. Alt+B moves the focus
// to Beta and toggles it; Alt+O presses OK and ends Run with 13.
TEST_F(TwoBoxes, HotLettersNeedAltAndWorkFromAnyElement) {
    EXPECT_EQ(dialog->HotLetterOf(0), U'a');
    EXPECT_EQ(dialog->HotLetterOf(2), U'o');
    EXPECT_EQ(dialog->HotLetterOf(3), 0u);
    EXPECT_EQ(dialog->HotLetterCount(), 3);
    screen.Keys("b<Esc>");
    dialog->Run();
    EXPECT_EQ(dialog->FocusId(), 0) << "a plain letter is not a hot letter";
    screen.Keys("<Alt-b><Esc>");
    dialog->Run();
    dialog->StoreAll();
    EXPECT_EQ(dialog->FocusId(), 1);
    EXPECT_FALSE(beta) << "Alt+B toggles Beta";
    screen.Keys("<Alt-o>");
    EXPECT_EQ(dialog->Run(), 13);
}

// Clicks go in at screen coordinates. The button row reads "[ OK ]  [ Cancel ]" from kInX + 7, so
// kInX + 8 is inside OK and kInX + 16 is inside Cancel. Beta was toggled only by the first click,
// so StoreAll leaves it false.
TEST_F(TwoBoxes, MouseRules) {
    // A click on a check box toggles it and takes the focus.
    screen.Click(kInX + 1, kInY + 2);
    screen.Keys("<Esc>");
    dialog->Run();
    EXPECT_EQ(dialog->FocusId(), 1);
    // Right button anywhere acts like Enter.
    screen.Click(0, 0, 2);
    EXPECT_EQ(dialog->Run(), 13);
    // Left press and release outside the dialog cancel it.
    screen.Click(0, 0, 1);
    EXPECT_EQ(dialog->Run(), 27);
    // A click on Cancel ends with its code.
    screen.Click(kInX + 16, kInY + 4, 1);
    EXPECT_EQ(dialog->Run(), 27);
    screen.Click(kInX + 8, kInY + 4, 1);
    EXPECT_EQ(dialog->Run(), 13);
    dialog->StoreAll();
    EXPECT_FALSE(beta);
}

// The press falls on empty interior and the release falls outside the dialog. Only a press and
// release that are both outside cancel, so the dialog keeps running until Enter.
TEST(DialogRun, PressInsideReleaseOutsideDoesNotCancel) {
    THeadlessScreen screen;
    Dialog dialog(-1, kTop, 44, 14);
    dialog.Add<PushButton>(7, 4, Group::Start, 13, "_OK");
    CConsole::TEvent e;
    e.code = 1;
    e.type = CConsole::kEventPress;
    e.column = kInX + 20;
    e.line = kInY + 2;
    screen.PushEvent(e);
    e.type = CConsole::kEventRelease;
    e.column = 0;
    e.line = 0;
    screen.PushEvent(e);
    screen.Keys("<Enter>");
    EXPECT_EQ(dialog.Run(), 13);
}

// The two radio buttons share "mode". Moving the focus onto a button writes its value to "mode" at
// once: "mode" is 12 right after Run, before any StoreAll. The string field's text, by contrast,
// changes only on StoreAll.
TEST(DialogRun, RadioButtonsChooseAsTheFocusMoves) {
    THeadlessScreen screen;
    int mode = 24;
    Westring text = L"abc";
    Dialog dialog(-1, kTop, 44, 14);
    dialog.Add<StaticText>(1, 1, std::string_view("Time Mode"));
    dialog.Add<RadioButton>(12, 1, Group::Start, &mode, 12, "_1 2 HR");
    dialog.Add<RadioButton>(12, 2, Group::Join, &mode, 24, "_2 4 HR");
    dialog.Add<StringField>(1, 4, Group::Start, &text, 10);
    dialog.Add<PushButton>(7, 6, Group::Start, 13, "_OK");
    screen.Keys("<Esc>");
    dialog.Run();
    EXPECT_EQ(dialog.FocusId(), 2) << "the focus starts on the chosen radio button";
    screen.Keys("<Up>");
    WhenIdle(screen, [&] {
        EXPECT_EQ(screen.Text(kInX + 12, kInY + 1, 3), "(\u2022)");
        EXPECT_EQ(screen.Text(kInX + 12, kInY + 2, 3), "( )");
        screen.Keys("<Tab>x<Enter>");
    });
    EXPECT_EQ(dialog.Run(), 13);
    EXPECT_EQ(mode, 12);
    EXPECT_EQ(dialog.FocusId(), 3);
    dialog.StoreAll();
    EXPECT_TRUE(text == L"abcx");
    // Alt+2 (a digit hot letter) chooses the second button.
    screen.Keys("<Alt-2><Esc>");
    dialog.Run();
    EXPECT_EQ(mode, 24);
}

// Typing an upper-case S still ends Run with the lower-case code 's'. An ExitKey element ends Run
// with its own key code.
TEST(DialogRun, AcceleratorsFoldCaseAndExitKeysEndTheDialog) {
    THeadlessScreen screen;
    Dialog dialog(-1, kTop, 44, 14);
    dialog.Add<PushButton>(1, 1, Group::Start, 'y', "_OK");
    dialog.Add<PushButton>(10, 1, Group::Join, 's', "_Skip");
    dialog.Add<ExitKey>(Key::F4);
    EXPECT_EQ(dialog.DefaultCode(), 'y') << "the first push button sets the default code";
    screen.Keys("S");
    EXPECT_EQ(dialog.Run(), 's');
    screen.Keys("<F4>");
    EXPECT_EQ(dialog.Run(), static_cast<int>(Key::F4));
    screen.Keys("<Enter>");
    EXPECT_EQ(dialog.Run(), 'y');
    screen.Keys("<Alt-s>");
    EXPECT_EQ(dialog.Run(), 's');
}

// Run(0) returns 0 without waiting. A dialog with no elements gets an ExitKey of its own, so Esc
// ends it with 27 and the "x" typed before it is ignored.
TEST(DialogRun, TimeoutZeroReturnsAtOnceAndEmptyDialogsGetEsc) {
    THeadlessScreen screen;
    Dialog dialog(-1, kTop, 44, 14);
    EXPECT_EQ(dialog.Run(0), 0);
    ASSERT_EQ(dialog.ElementCount(), 1);
    EXPECT_EQ(dialog.Element(0)->Type(), ElementType::ExitKey);
    screen.Keys("x<Esc>");
    EXPECT_EQ(dialog.Run(), 27);
    Dialog plain(-1, kTop, 44, 14);
    plain.Add<StaticText>(1, 1, std::string_view("text"));
    screen.Keys("<Enter>");
    EXPECT_EQ(plain.Run(), 13) << "without push buttons Enter gives 13";
}

// Elements are numbered in the order they are added. The expected type numbers are listed in that
// same order, from StaticText (0) to PushButton (6).
TEST(DialogElements, TypeNumbersThreeStatesLeftLabelsAndColours) {
    THeadlessScreen screen;
    Westring text;
    int number = 7, three = 0, radio = 0, current = 0;
    bool left = false;
    float fraction = 0.5f;
    const char* const items[] = {"one"};
    Dialog dialog(-1, kTop, 44, 14);
    dialog.Add<StaticText>(1, 0, std::string_view("Static"));
    dialog.Add<StringField>(1, 1, Group::Start, &text, 10);
    dialog.Add<IntegerField>(14, 1, Group::Start, &number, 5);
    dialog.Add<CheckBox3S>(1, 2, Group::Start, &three, "_Three");
    dialog.Add<CheckBox>(30, 3, Group::Start, &left, "_Left", LabelSide::Left);
    dialog.Add<RadioButton>(1, 4, Group::Start, &radio, 0, "_Radio");
    dialog.Add<ListBoxString>(20, 4, Group::Start, 8, 1, items, 1, &current, 0);
    dialog.Add<ProgressIndicator>(1, 5, 10, &fraction);
    dialog.Add<ExitKey>(Key::F4);
    dialog.Add<PushButton>(1, 6, Group::Start, 13, "_OK");
    const int types[] = {0, 1, 5, 9, 8, 7, 10, 13, 12, 6};
    for (int id = 0; id < 10; ++id)
        EXPECT_EQ(static_cast<int>(dialog.Element(id)->Type()), types[id]) << "element " << id;

    // Space on the three-state box cycles off, on, third, off.
    std::string marks;
    // The focus starts on the string field, id 1, and two Tabs take it to the three-state box, id
    // 3. Each round then reads the mark at column kInX + 2: off, on, third, and off again, giving
    // " X? ".
    for (int i = 0; i < 4; ++i) {
        screen.Keys(i == 0 ? "<Tab><Tab><Esc>" : "<Space><Esc>");
        dialog.Run();
        marks += screen.Text(kInX + 2, kInY + 2, 1);
    }
    EXPECT_EQ(marks, " X? ");
    EXPECT_EQ(dialog.FocusId(), 3);
    // The focused label is in the focus colour, its hot letter in the hot
    // colour over it; an unfocused label keeps the window colour.
    EXPECT_EQ(screen.Text(kInX + 6, kInY + 2, 5), "Three");
    EXPECT_EQ(screen.AttrAt(kInX + 7, kInY + 2), dialog.FocusColour());
    EXPECT_EQ(screen.AttrAt(kInX + 6, kInY + 2), HotAttrOn(dialog.FocusColour()));
    // A label on the left ends two columns before the box.
    EXPECT_EQ(screen.Text(kInX + 24, kInY + 3, 9), "Left  [ ]");
    EXPECT_EQ(screen.AttrAt(kInX + 24, kInY + 3), dialog.HotColour());
    EXPECT_EQ(screen.AttrAt(kInX + 25, kInY + 3), dialog.NormalColour());
    EXPECT_EQ(screen.Text(kInX + 1, kInY + 6, 6), "[ OK ]");
    EXPECT_EQ(screen.AttrAt(kInX + 1, kInY + 6), dialog.NormalColour());

    // Space sets the three-state box, left off by the cycle, back to 1, Alt+L ticks Left, and F4
    // ends the run. The integer field was never edited, so StoreAll leaves "number" at 7.
    screen.Keys("<Space><Alt-l><F4>");
    EXPECT_EQ(dialog.Run(), static_cast<int>(Key::F4));
    EXPECT_EQ(screen.Text(kInX + 30, kInY + 3, 3), "[X]");
    screen.Keys("<Alt-o>");
    EXPECT_EQ(dialog.Run(), 13);
    dialog.StoreAll();
    EXPECT_EQ(three, 1);
    EXPECT_TRUE(left);
    EXPECT_EQ(number, 7);
}

// An Add beyond Dialog::kMaxElements returns nullptr and adds nothing. The open dialog has already
// changed the screen, and destroying it restores the earlier dump exactly.
TEST(DialogRun, AtMostOneHundredElementsAndScreenRestored) {
    THeadlessScreen screen;
    const std::string before = screen.Dump();
    {
        Dialog dialog(-1, kTop, 44, 14);
        for (int i = 0; i < Dialog::kMaxElements; ++i)
            ASSERT_NE(dialog.Add<ExitKey>(static_cast<TKeyCode>(0x100 + i)), nullptr);
        EXPECT_EQ(dialog.Add<ExitKey>(Key::F5), nullptr);
        EXPECT_EQ(dialog.ElementCount(), Dialog::kMaxElements);
        EXPECT_NE(screen.Dump(), before);
    }
    EXPECT_EQ(screen.Dump(), before);
}

} // namespace
