// Commands of the panel screen: quitting, the line switch, entering
// directories, stored paths, panel styles and tagging keys.
#include "mainloop_fixture.h"

#include "dialogs/help_viewer.h"
#include "panels/stored_paths.h"

#include <iterator>

namespace {

TEST_F(MainLoopTest, QuitAsksUnlessTheQuestionIsOff) {
    Options().Confirmations = 0;
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<F10>");
    EXPECT_TRUE(shown.Has("Are you sure you want to exit OX/L ?")) << shown.dump;
    EXPECT_TRUE(shown.Has("OK")) << shown.dump;
    EXPECT_TRUE(shown.Has("Cancel")) << shown.dump;
    EXPECT_FALSE(m_loop->QuitRequested());
    Run("<F10><Esc>");
    EXPECT_FALSE(m_loop->QuitRequested());
    Run("<F10>Y");
    EXPECT_TRUE(m_loop->QuitRequested());
}

TEST_F(MainLoopTest, QuitWithEnterOnTheQuestion) {
    Options().Confirmations = 0;
    Run("<F10><Enter>");
    EXPECT_TRUE(m_loop->QuitRequested());
}

TEST_F(MainLoopTest, QuitWithoutQuestion) {
    Run("<F10>");
    EXPECT_TRUE(m_loop->QuitRequested());
    EXPECT_FALSE(m_screen.Find("Are you sure"));
}

TEST_F(MainLoopTest, AltF9SwitchesBetween25And50Lines) {
    Run("<Alt-F9>");
    EXPECT_EQ(m_screen.Console().Lines(), 50);
    // Alt is still held: the Alt set, on the new last line.
    EXPECT_EQ(m_screen.Text(0, 49, 5), "1Left") << m_screen.Dump();
    m_screen.Key(0, 0);
    Run("");
    EXPECT_EQ(m_screen.Text(0, 49, 5), "1Help") << m_screen.Dump();
    // The panel frame reaches down to above the command line.
    EXPECT_EQ(m_screen.Text(0, 47, 1), "\u255A") << m_screen.Dump();
    Run("<Alt-F9>");
    m_screen.Key(0, 0);
    Run("");
    EXPECT_EQ(m_screen.Console().Lines(), 25);
    EXPECT_EQ(m_screen.Text(0, 24, 5), "1Help");
}

TEST_F(MainLoopTest, LineAndColumnRulesFollowTheConfiguredSize) {
    Options().Lines = 43;
    Run("<Alt-F9>");
    EXPECT_EQ(m_screen.Console().Lines(), 43);
    Run("<Alt-F9>");
    EXPECT_EQ(m_screen.Console().Lines(), 50);
    Run("<Alt-F9>");
    EXPECT_EQ(m_screen.Console().Lines(), 25);
    Run("<Shift-Alt-F9>");
    EXPECT_EQ(m_screen.Console().Columns(), 132);
    m_screen.Key(0, 0); // Shift and Alt released
    Run("");
    EXPECT_EQ(m_screen.Text(117, 24, 6), "10Quit") << m_screen.Dump(); // slots of 13
    Run("<Shift-Alt-F9>");
    EXPECT_EQ(m_screen.Console().Columns(), 80);
}

TEST_F(MainLoopTest, EnteringADirectoryAndComingBackPutsTheCursorOnIt) {
    const int beta = IndexOf(0, L"beta");
    ASSERT_GT(beta, 0);
    Run("<Home>");
    for (int i = 0; i < beta; ++i)
        Run("<Down>");
    ASSERT_EQ(CursorName(0), "beta");
    Run("<Enter>");
    EXPECT_EQ(Directory(0), m_dir + "/beta");
    EXPECT_TRUE(m_screen.Find((m_dir + "/beta").c_str())) << m_screen.Dump();
    Run("<Home><Enter>"); // ".."
    EXPECT_EQ(Directory(0), m_dir);
    EXPECT_EQ(CursorName(0), "beta");
    // Backspace goes up too, from a directory never seen before.
    m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/gamma").c_str()));
    Run("<Ctrl-PgUp>");
    EXPECT_EQ(Directory(0), m_dir);
    EXPECT_EQ(CursorName(0), "gamma");
    m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/alpha").c_str()));
    Run("<Backspace>");
    EXPECT_EQ(Directory(0), m_dir);
    EXPECT_EQ(CursorName(0), "alpha");
}

TEST_F(MainLoopTest, GoingUpFromARemovedDirectoryClimbsToOneThatExists) {
    // The panel shows alpha/inner/deep; alpha goes away from outside.
    const std::string deep = m_dir + "/alpha/inner/deep";
    for (const char* keys : {"<Home><Enter>", "<Backspace>"}) {
        ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
        ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Westring(deep.c_str())));
        ASSERT_EQ(std::system(("rm -rf '" + m_dir + "/alpha'").c_str()), 0);
        Run(keys);
        EXPECT_EQ(Directory(0), m_dir) << keys << "\n" << m_screen.Dump();
    }
}

TEST_F(MainLoopTest, TabSwitchesPanelsAndStylesApplyToTheActiveOne) {
    EXPECT_EQ(m_loop->ActiveSide(), 0);
    Run("<Tab>");
    EXPECT_EQ(m_loop->ActiveSide(), 1);
    Run("<Shift-Alt-F1>");
    EXPECT_EQ(m_loop->Panel(1).Model().Style(), kStyleBrief);
    EXPECT_EQ(m_loop->Panel(0).Model().Style(), kStyleFull);
    Run("<Ctrl-F1>"); // left panel off: its area is cleared
    EXPECT_FALSE(m_loop->Panel(0).Showing());
    EXPECT_EQ(m_screen.Text(0, 0, 1), " ") << m_screen.Dump();
}

// The panels change places with what they show: the directory list the user
// works in stays the active one, and an info view goes over to the other
// side, so the keys never land on a panel without entries.
TEST_F(MainLoopTest, SwapPanelsMovesListsAndInfoViewTogether) {
    const std::string alpha = m_dir + "/alpha";
    ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Westring(alpha.c_str())));
    Run("<Ctrl-U>");
    EXPECT_EQ(Directory(0), m_dir);
    EXPECT_EQ(Directory(1), alpha);
    EXPECT_EQ(m_loop->ActiveSide(), 1);
    Run("<Ctrl-U><Ctrl-L>"); // back; the right panel becomes the info view
    ASSERT_EQ(m_loop->Panel(1).Type(), kTypeInfo);
    EXPECT_EQ(m_loop->ActiveSide(), 0);
    Run("<Ctrl-U>");
    EXPECT_EQ(m_loop->Panel(0).Type(), kTypeInfo);
    EXPECT_EQ(m_loop->Panel(1).Type(), kTypeFiles);
    ASSERT_EQ(m_loop->ActiveSide(), 1);
    EXPECT_EQ(Directory(1), alpha);
    EXPECT_TRUE(m_screen.Find("Dir Info")) << m_screen.Dump();
    int column = -1, line = -1;
    ASSERT_TRUE(m_screen.Find("alpha", &column, &line)) << m_screen.Dump();
    EXPECT_GE(column, m_screen.Console().Columns() / 2) << m_screen.Dump();
}

TEST_F(MainLoopTest, TaggingKeysReachThePanel) {
    Run("<Home><Down><Ins>");
    EXPECT_EQ(m_loop->Panel(0).Model().TaggedCount(), 1);
    Run("<KPStar>"); // invert: files only, the tagged directory stays
    EXPECT_EQ(m_loop->Panel(0).Model().TaggedCount(), 3);
}

TEST_F(MainLoopTest, StoredPathsListInsertAndDelete) {
    Run("<Alt-F5><Down><Down><Down><Ins><Esc>");
    EXPECT_EQ(std::string(Options().StoredPaths[3].ToUtf8().Text()), m_dir);
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<Alt-F5><Down><Down><Down>");
    EXPECT_TRUE(shown.Has(" Stored Paths ")) << shown.dump;
    EXPECT_TRUE(shown.Has("3 - " + m_dir)) << shown.dump;
    EXPECT_TRUE(shown.Has("4 - Empty")) << shown.dump;
    Run("<Alt-F5><Down><Down><Down><Del>");
    EXPECT_TRUE(shown.Has("3 - Empty")) << shown.dump;
    EXPECT_TRUE(Options().StoredPaths[3].IsEmpty());
    // A digit takes that slot and closes the list.
    StorePath(7, Westring((m_dir + "/gamma").c_str()));
    Run("<Alt-F5>7");
    EXPECT_EQ(Directory(0), m_dir + "/gamma");
}

TEST_F(MainLoopTest, StoredPathKeysGoAndComplain) {
    StorePath(2, Westring((m_dir + "/alpha").c_str()));
    m_loop->Dispatch(0x40032, TMouseRecord{});
    EXPECT_EQ(Directory(0), m_dir + "/alpha");
    m_loop->Dispatch(0x60035, TMouseRecord{});
    EXPECT_EQ(std::string(Options().StoredPaths[5].ToUtf8().Text()), m_dir + "/alpha");
    StorePath(4, Westring((m_dir + "/missing").c_str()));
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    EXPECT_THROW(m_loop->Dispatch(0x40034, TMouseRecord{}), TKeysExhausted);
    EXPECT_TRUE(shown.Has("Invalid Directory")) << shown.dump;
    EXPECT_EQ(Directory(0), m_dir + "/alpha"); // the panel stays
}

TEST_F(MainLoopTest, EscStopsALongDirectoryReadAndTheProgressBoxGoes) {
    const std::string many = m_dir + "/many";
    ASSERT_EQ(mkdir(many.c_str(), 0755), 0);
    for (int i = 0; i < 3000; ++i)
        std::ofstream(many + "/f" + std::to_string(i));
    CFilePanel& panel = m_loop->Panel(0);
    m_screen.Keys("<Esc>");
    (void)panel.ChangeDirectory(Westring(many.c_str()));
    EXPECT_EQ(m_screen.PendingEvents(), 0u);
    EXPECT_GT(panel.Model().Count(), 1);
    EXPECT_LT(panel.Model().Count(), 3001); // stopped part-way
    EXPECT_FALSE(m_screen.Find("Reading directory:")) << m_screen.Dump();
    // Without Esc the whole directory comes in: the files and "..".
    ASSERT_TRUE(panel.ChangeDirectory(Westring(many.c_str())));
    EXPECT_EQ(panel.Model().Count(), 3001);
}

TEST_F(MainLoopTest, WindowTitleNamesTheActiveDirectory) {
    const std::string prefix = "OX/L: ";
    EXPECT_EQ(m_screen.Frontend().Title(), prefix + m_dir);
    // Entering a directory renames the window; so does the other panel
    // becoming active, and a change of directory in the passive panel does not.
    Run("<Home><Down><Enter>");
    ASSERT_EQ(Directory(0), m_dir + "/alpha");
    EXPECT_EQ(m_screen.Frontend().Title(), prefix + m_dir + "/alpha");
    Run("<Tab>");
    EXPECT_EQ(m_screen.Frontend().Title(), prefix + m_dir);
    ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/beta").c_str())));
    Run("");
    EXPECT_EQ(m_screen.Frontend().Title(), prefix + m_dir);
    Run("<Tab>");
    EXPECT_EQ(m_screen.Frontend().Title(), prefix + m_dir + "/beta");
}

TEST_F(MainLoopTest, F1ShowsTheHelpContents) {
    SetHelpFilePath(OX_SOURCE_DIR "/data/ox.oxh");
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<F1>");
    SetHelpFilePath("");
    EXPECT_TRUE(shown.Has("OX/L help - contents")) << shown.dump;
    EXPECT_FALSE(m_loop->QuitRequested());
}

TEST_F(MainLoopTest, SaveSetupWritesThePanelStateNotTheDirectoriesOfTheMoment) {
    Options().Left = L"/configured/start";
    Run("<Alt-Shift-F1><Ctrl-F6><Ctrl-F2><Shift-F9>");
    std::ifstream in(m_dir + "/ox.ini");
    ASSERT_TRUE(in.good());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line :
         {"LeftStyle=brief\n", "LeftSort=size\n", "RightShowing=off\n", "Left=/configured/start\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(text.find("Right=" + m_dir), std::string::npos) << text;
}

} // namespace
