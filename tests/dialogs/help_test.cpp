// The help text format, the shipped help file, the help viewer (search,
// "Help not loaded") and the confirmations dialog that leads to it.
#include "dialog_test_support.h"
#include "dialogs/confirmations_dialog.h"
#include "dialogs/help_viewer.h"
#include "dialogs/wide_text.h"

#include <gtest/gtest.h>

namespace {

// A line starting with "#" is ignored, and each "@topic N Title" line starts a topic. Topic 6 ends
// with three blank lines.
const char kHelp[] = "# comment\n"
                     "@topic 1 Contents\n"
                     "first line\n"
                     "\n"
                     "@topic 6 Confirmations\n"
                     "alpha\n"
                     "beta Needle one\n"
                     "gamma\n"
                     "delta needle two\n"
                     "\n\n";

// Parse returns false when the text holds no @topic line. Topic returns nullptr for a number that
// has no topic.
TEST(HelpText, ParsesTopics) {
    CHelpText text;
    ASSERT_TRUE(text.Parse(kHelp));
    EXPECT_EQ(text.TopicCount(), 2);
    const THelpTopic* t = text.Topic(6);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->title, U"Confirmations");
    ASSERT_EQ(t->lines.size(), 4u) << "trailing blank lines are dropped";
    EXPECT_EQ(t->lines[1], U"beta Needle one");
    EXPECT_EQ(text.Topic(7), nullptr);
    EXPECT_FALSE(text.Parse("no topics here\n"));
}

// The shipped help file is read from the source tree through OX_SOURCE_DIR. Topics 0 to 999 are
// scanned, and every line must fit in 74 characters.
TEST(HelpText, TheShippedFileHasTheFixedTopics) {
    CHelpText text;
    ASSERT_TRUE(text.Load(OX_SOURCE_DIR "/data/ox.oxh"));
    for (int topic : {1, 6, 20, 25, 100, 101, 102, 103, 104})
        EXPECT_NE(text.Topic(topic), nullptr) << "topic " << topic;
    // The help window is 78 columns wide on an 80-column screen: longer
    // lines would be cut.
    for (int topic = 0; topic < 1000; ++topic) {
        const THelpTopic* t = text.Topic(topic);
        if (!t) continue;
        for (const std::u32string& line : t->lines)
            EXPECT_LE(line.size(), 74u) << "topic " << topic << ": " << U32ToUtf8(line);
    }
}

// Matching ignores case, since "needle" finds "Needle". Found lines count from the title at 0 and
// a blank at 1, so "beta Needle one" is 3 and "delta needle two" is 5. Each nested WhenIdle sets
// the handler for the next moment the input runs out. The failed third search leaves FoundLine at
// 5.
TEST(HelpViewer, SearchFindsAndSearchAgainMoves) {
    THeadlessScreen screen;
    CHelpText text;
    ASSERT_TRUE(text.Parse(kHelp));
    CHelpViewer viewer(&text, 6);
    screen.Keys("<F7>needle<Enter>");
    WhenIdle(screen, [&] {
        EXPECT_TRUE(screen.Find("Help")) << screen.Dump();
        EXPECT_TRUE(screen.Find("F7=Search  SF7=Search Again  Esc=Exit"));
        EXPECT_TRUE(screen.Find("OX/L V"));
        EXPECT_EQ(viewer.FoundLine(), 3) << "title, blank, alpha, then the match";
        screen.Key(Key::ShiftFKey(7));
        WhenIdle(screen, [&] {
            EXPECT_EQ(viewer.FoundLine(), 5);
            screen.Key(Key::ShiftFKey(7));
            WhenIdle(screen, [&] {
                EXPECT_TRUE(screen.Find("Text not found")) << screen.Dump();
                screen.Keys("<Enter><Esc>");
            });
        });
    });
    viewer.Run();
    EXPECT_EQ(viewer.FoundLine(), 5);
}

// Lines that start with a topic number act as links, and Tab skips the "7" line because topic 7
// does not exist. Backspace returns to the previous topic. Enter on a topic without links changes
// nothing.
TEST(HelpViewer, LinksOpenTopicsAndBackspaceReturns) {
    const char help[] = "@topic 1 Contents\n"
                        "Topics:\n"
                        "  6  Confirmations\n"
                        "  7  Missing topic\n"
                        "  8  Viewer\n"
                        "@topic 6 Confirmations\nsix\n"
                        "@topic 8 Viewer\neight\n";
    THeadlessScreen screen;
    CHelpText text;
    ASSERT_TRUE(text.Parse(help));
    CHelpViewer viewer(&text, 1);
    // Tab skips the line of a topic that does not exist; Shift+Tab wraps.
    screen.Keys("<Tab><Tab><Enter>");
    WhenIdle(screen, [&] {
        EXPECT_EQ(viewer.CurrentTopic(), 8) << screen.Dump();
        EXPECT_TRUE(screen.Find("eight"));
        screen.Keys("<Backspace><Shift-Tab><Shift-Tab><Enter>");
        WhenIdle(screen, [&] {
            EXPECT_EQ(viewer.CurrentTopic(), 6) << screen.Dump();
            screen.Keys("<Enter><Backspace><Esc>");
        });
    });
    viewer.Run();
    EXPECT_EQ(viewer.CurrentTopic(), 1) << "Enter without a link stays, Backspace goes back";
}

TEST(HelpViewer, SearchGoesOnIntoTheFollowingTopics) {
    THeadlessScreen screen;
    CHelpText text;
    ASSERT_TRUE(text.Parse(kHelp));
    CHelpViewer viewer(&text, 1);
    // Topic 1 has no "gamma"; the search moves on into topic 6.
    EXPECT_TRUE(viewer.SearchNext(U"GAMMA"));
    EXPECT_EQ(viewer.CurrentTopic(), 6);
    EXPECT_EQ(viewer.FoundLine(), 4);
    // Coming round to the topic it started in ends the search.
    EXPECT_FALSE(viewer.SearchNext(U"gamma"));
    EXPECT_FALSE(viewer.SearchNext(U"no such text"));
}

// With a null help text, the viewer shows "Help not loaded" and still restores the screen on Esc.
TEST(HelpViewer, MissingTextShowsHelpNotLoaded) {
    THeadlessScreen screen;
    const std::string before = screen.Dump();
    CHelpViewer viewer(nullptr, 6);
    WhenIdle(screen, [&] {
        EXPECT_TRUE(screen.Find("Help not loaded")) << screen.Dump();
        screen.Keys("<Esc>");
    });
    viewer.Run();
    EXPECT_EQ(screen.Dump(), before);
}

TEST(ConfirmationsDialog, ShowsInverseBitsAndRebuildsTheMask) {
    THeadlessScreen screen;
    int mask = 8 | 64; // quit question off; an unrelated higher bit stays
    WhenIdle(screen, [&] {
        EXPECT_TRUE(screen.Find("Confirmations")) << screen.Dump();
        int column = 0, line = 0;
        ASSERT_TRUE(screen.Find("Quit OX/L", &column, &line));
        EXPECT_EQ(line, 5 + 1 + 4);
        EXPECT_EQ(screen.Text(column - 5, line, 3), "[ ]");
        EXPECT_EQ(screen.Text(column - 5, line - 3, 3), "[X]");
        EXPECT_TRUE(screen.Find("[ OK ]  [ Cancel ]  [ Help ]"));
        // Untick the first box, tick "Quit OX/L", OK.
        screen.Keys("<Space><Down><Down><Down><Space><Enter>");
    });
    // OK makes EditConfirmations return true and write the rebuilt mask. Esc returns false and
    // leaves the mask as it was.
    EXPECT_TRUE(EditConfirmations(mask));
    EXPECT_EQ(mask, 1 | 64);

    screen.Keys("<Space><Esc>");
    EXPECT_FALSE(EditConfirmations(mask));
    EXPECT_EQ(mask, 1 | 64) << "Cancel changes nothing";
}

// F1 opens help topic 6 from the shipped file over the dialog. Esc closes the help and the dialog
// is still there, so Enter presses OK. The help path is a global setting, so it is reset at the
// end.
TEST(ConfirmationsDialog, F1ShowsTopicSixAndKeepsTheDialog) {
    THeadlessScreen screen;
    SetHelpFilePath(OX_SOURCE_DIR "/data/ox.oxh");
    int mask = 0;
    screen.Keys("<F1>");
    WhenIdle(screen, [&] {
        EXPECT_TRUE(screen.Find("\"YES\" prompt for Non-Empty Directory")) << screen.Dump();
        EXPECT_TRUE(screen.Find("This dialog (Options menu")) << screen.Dump();
        screen.Keys("<Esc><Enter>");
    });
    EXPECT_TRUE(EditConfirmations(mask));
    EXPECT_EQ(mask, 0);
    SetHelpFilePath("");
}

} // namespace
