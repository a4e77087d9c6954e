// The file command keys of the panel screen: Ctrl+K compares the panels and
// tags the differences on both sides; Ctrl+A, Ctrl+C, Ctrl+I, Ctrl+Shift+F5
// and the Files menu's "File Date/Time" open their dialogs on the entry
// under the cursor.
#include "mainloop_fixture.h"

#include <fcntl.h>
#include <set>

namespace {

class FileCommandsTest : public MainLoopTest {
protected:
    void Put(const std::string& name, const std::string& text, time_t t) {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path) << text;
        const struct timespec times[2] = {{t, 0}, {t, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    void ComparePair() {
        ASSERT_EQ(mkdir((m_dir + "/left").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_dir + "/right").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((m_dir + "/left/sub").c_str(), 0755), 0);
        Put("left/same.txt", "s", 1000);
        Put("right/same.txt", "s", 1000);
        Put("left/newer.txt", "n", 2000);
        Put("right/newer.txt", "n", 1000);
        Put("left/only_left.txt", "l", 1000);
        Put("right/only_right.txt", "r", 1000);
        m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/left").c_str()));
        m_loop->Panel(1).ChangeDirectory(Westring((m_dir + "/right").c_str()));
        m_loop->Relayout();
    }
    // Runs `first`; when those keys are used up (a dialog waits), keeps the
    // screen in m_seen and goes on with `then`.
    void RunThrough(const std::string& first, const std::string& then) {
        auto rest = std::make_shared<std::string>(then);
        auto used = std::make_shared<bool>(false);
        m_seen.clear();
        m_screen.Console().SetStarvationHandler([this, rest, used] {
            if (*used) throw TKeysExhausted("the keys of the test ran out");
            *used = true;
            m_seen = m_screen.Dump();
            m_screen.Keys(*rest);
        });
        Run(first);
    }
    bool Seen(const std::string& text) const { return m_seen.find(text) != std::string::npos; }
    std::string m_seen;

    std::set<std::string> Tagged(int side) {
        std::set<std::string> names;
        const CPanel& p = m_loop->Panel(side).Model();
        for (int i = 0; i < p.Count(); ++i)
            if (p.At(i)->tagged) names.insert(Westring(p.At(i)->name).ToUtf8().Text());
        return names;
    }
};

TEST_F(FileCommandsTest, CtrlKTagsTheDifferencesInBothPanels) {
    ComparePair();
    Options().CMPTime = 1; // Tag Newer
    Options().CMPSize = 0;
    Options().CMPUnmatched = true;
    Options().CMPContents = false;
    Options().CMPMask = L"*";
    RunThrough("<Ctrl-K>", "<Enter>");
    for (const char* text : {" Directory Compare ", "Date/Time", "Tag Newer", "Tag Larger",
                             "Tag Unmatched", "Compare Contents", "Mask"})
        EXPECT_TRUE(Seen(text)) << text << "\n" << m_seen;
    EXPECT_EQ(Tagged(0), (std::set<std::string>{"newer.txt", "only_left.txt"}));
    EXPECT_EQ(Tagged(1), (std::set<std::string>{"only_right.txt"}));
    EXPECT_EQ(m_loop->Panel(0).Model().TaggedCount(), 2);
    EXPECT_EQ(m_loop->Panel(1).Model().TaggedCount(), 1);
    EXPECT_FALSE(m_screen.Find("Directory Compare"));
    // Tagged entries are drawn in the tagged colour on both sides.
    int newerLine = -1, sameLine = -1;
    for (int line = 0; line < 25; ++line) {
        if (m_screen.Text(1, line, 9) == "newer.txt") newerLine = line;
        if (m_screen.Text(1, line, 8) == "same.txt") sameLine = line;
    }
    ASSERT_GE(newerLine, 0) << m_screen.Dump();
    ASSERT_GE(sameLine, 0) << m_screen.Dump();
    EXPECT_NE(m_screen.AttrAt(1, newerLine), m_screen.AttrAt(1, sameLine));
    EXPECT_TRUE(m_screen.Find("1 bytes in 1 selected file")) << m_screen.Dump();
}

TEST_F(FileCommandsTest, CtrlKWithNothingDifferentSaysSoAndMaskErrorsKeepTheDialog) {
    Options().CMPTime = 3;
    Options().CMPUnmatched = true;
    Options().CMPMask = L"*";
    RunThrough("<Ctrl-K><Enter>", "<Enter>");
    EXPECT_TRUE(Seen("No files meet the specified conditions")) << m_seen;
    EXPECT_EQ(Directory(0), m_dir);
    // The mask field: Tab from the radio groups and check boxes.
    RunThrough("<Ctrl-K><Tab><Tab><Tab><Home>(<Enter>", "<Enter><Esc>");
    EXPECT_TRUE(Seen("Error in Mask expression")) << m_seen;
    EXPECT_FALSE(m_screen.Find("Directory Compare"));
    EXPECT_STREQ(Options().CMPMask.ToUtf8().Text(), "*") << "a cancelled dialog keeps the mask";
}

TEST_F(FileCommandsTest, CtrlKComparesContentsAndEscLeavesNoTagsAndNoMessage) {
    ComparePair();
    // Same size and time, other bytes.
    Put("left/bytes.bin", std::string(300000, 'a'), 1000);
    Put("right/bytes.bin", std::string(299999, 'a') + "b", 1000);
    m_loop->Panel(0).Reread();
    m_loop->Panel(1).Reread();
    Options().CMPTime = 0;
    Options().CMPSize = 0;
    Options().CMPUnmatched = false;
    Options().CMPContents = true;
    Options().CMPMask = L"*";
    // Esc waiting while the contents are read stops the compare.
    RunThrough("<Ctrl-K><Enter><Esc>", "");
    EXPECT_TRUE(Tagged(0).empty());
    EXPECT_TRUE(Tagged(1).empty());
    // When the keys ran out the panels waited, with no message over them.
    EXPECT_FALSE(Seen("No files meet")) << m_seen;
    EXPECT_FALSE(Seen("Directory Compare")) << m_seen;
    Run("<Ctrl-K><Enter>");
    EXPECT_EQ(Tagged(0), std::set<std::string>{"bytes.bin"});
    EXPECT_EQ(Tagged(1), std::set<std::string>{"bytes.bin"});
}

TEST_F(FileCommandsTest, KeysOpenTheirDialogsOnTheCursorEntry) {
    const int i = IndexOf(0, L"small.txt");
    ASSERT_GE(i, 0);
    m_loop->Panel(0).Model().SetCursor(i);
    struct Case {
        const char* keys;
        const char* shows;
    };
    const Case cases[] = {
        {"<Ctrl-A>", "File  Attributes"},
        {"<Ctrl-C>", "Change case of"},
        {"<Ctrl-I>", "File Information"},
        {"<Ctrl-Shift-F5>", "Make symbolic link to \"small.txt\" as"},
        {"<F9>ft", "Change date of"},
    };
    for (const Case& c : cases) {
        RunThrough(c.keys, "<Esc>");
        EXPECT_TRUE(Seen(c.shows)) << c.keys << "\n" << m_seen;
        EXPECT_TRUE(Seen("small.txt")) << c.keys << "\n" << m_seen;
        EXPECT_FALSE(m_screen.Find(c.shows)) << c.keys;
    }
}

} // namespace
