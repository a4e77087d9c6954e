// File find from the panel screen: Alt+F7 opens the dialog with the saved
// options, a bad expression keeps it open, results list the matching
// files, and from the list GoTo, View, Delete and the multi-file replace
// act on them. Keys after Find are answered at the waits that follow the
// search (the search runs on its own thread).
#include "mainloop_fixture.h"

#include "find/find_state.h"
#include "find/find_worker.h"

#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool Has(const std::string& screen, std::string_view text) {
    return screen.find(text) != std::string::npos;
}

class MainLoopFindTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Clears the results and choices kept from earlier searches, so each test starts fresh.
        ResetFindState();
        // Root search off: the search starts in the panel's directory.
        Options().FFRootSearch = false;
        // note.txt holds "find" twice, other.txt holds none, and more.log holds it once; these
        // counts drive the replace and delete tests.
        std::ofstream(m_dir + "/alpha/note.txt") << "find me, then find me again";
        std::ofstream(m_dir + "/beta/other.txt") << "nothing here";
        std::ofstream(m_dir + "/beta/more.log") << "find";
    }
    void TearDown() override {
        // Drops any walk hook so that a held walk cannot reach the next test.
        SetWalkStartHook({});
        ResetFindState();
        MainLoopTest::TearDown();
    }

    // Runs the loop with `keys`; at each wait for a key the screen is kept
    // and the next answer typed.
    std::vector<std::string> Session(std::string_view keys, std::vector<std::string> answers) {
        std::vector<std::string> screens;
        // The screen is kept at every wait, one more time than there are answers. For example, two
        // answers give three screens when the loop waits again after the last one.
        AnswerAtWaits(m_screen, std::move(answers), screens);
        Run(keys);
        return screens;
    }
    // Alt+F7, the mask and the text typed over the preset ones, Find.
    static std::string Search(std::string_view mask, std::string_view text = {}) {
        // End, Shift+Home and Del clear the saved mask. Two Tabs reach "Containing", which is
        // cleared the same way. Enter starts Find.
        std::string keys = "<Alt-F7><End><Shift-Home><Del>";
        keys += mask;
        keys += "<Tab><Tab><End><Shift-Home><Del>";
        keys += text;
        keys += "<Enter>";
        return keys;
    }
};

TEST_F(MainLoopFindTest, TheDialogShowsTheSavedOptions) {
    Options().FFRecurse = true;
    Options().FFCase = true;
    Options().FFWholeWord = false;
    Options().FFFollowLinks = false;
    const auto screens = Session("<Alt-F7>", {});
    ASSERT_EQ(screens.size(), 1u);
    const std::string& s = screens[0];
    for (const char* text :
         {" File Find ", "File(s) to find:", "Containing:", "Code page:", "[ ]  Start at Root",
          "[X]  Scan subdirectories", "[ ]  Follow Directory Symlinks", "[X]  Case sensitive",
          "[ ]  Whole Word", "[ Find ]", "[ Cancel ]", "[ Help ]", "[ GoTo ]", "[ View ]",
          "[ Edit ]"})
        EXPECT_TRUE(Has(s, text)) << text << "\n" << s;
}

TEST_F(MainLoopFindTest, ABadExpressionIsReportedAndTheDialogStays) {
    const auto screens = Session(Search("(*.c"), {"<Enter>", "<Esc>"});
    // screens[0] shows the error box, screens[1] the dialog after Enter, and screens[2] the panels
    // after Esc.
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_TRUE(Has(screens[0], "Error in search expression")) << screens[0];
    EXPECT_TRUE(Has(screens[0], ") expected")) << screens[0];
    EXPECT_TRUE(Has(screens[1], " File Find ")) << screens[1];
    EXPECT_TRUE(Has(screens[1], "(*.c")) << screens[1];
    EXPECT_FALSE(Has(screens[1], "Error in search expression")) << screens[1];
}

TEST_F(MainLoopFindTest, NamesAndContentsGiveTheResults) {
    struct {
        const char* mask;
        const char* text;
        std::vector<const char*> found;
        std::vector<const char*> absent;
    } cases[] = {
        {"*.txt", "", {"/alpha/note.txt", "/beta/other.txt", "/small.txt"}, {"more.log"}},
        {"*.txt", "find", {"/alpha/note.txt"}, {"other.txt", "more.log", "small.txt"}},
        {"*.txt|*.log", "FIND", {"/alpha/note.txt", "/beta/more.log"}, {"other.txt"}},
        {"%size>4000", "", {"/big.dat"}, {"small.txt", "note.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto screens = Session(Search(c.mask, c.text), {"<Esc>"});
        ASSERT_EQ(screens.size(), 2u);
        const std::string& s = screens[0];
        for (const char* name : c.found)
            EXPECT_TRUE(Has(s, m_dir + name)) << name << "\n" << s;
        for (const char* name : c.absent)
            EXPECT_FALSE(Has(s, name)) << name << "\n" << s;
        // The result screen no longer says "Searching...", so it was taken after the walk ended.
        EXPECT_FALSE(Has(s, "Searching...")) << s;
    }
}

TEST_F(MainLoopFindTest, RecursionOffSearchesOnlyTheStartDirectory) {
    Options().FFRecurse = false;
    const auto screens = Session(Search("*.txt"), {"<Esc>"});
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(Has(screens[0], m_dir + "/small.txt")) << screens[0];
    EXPECT_FALSE(Has(screens[0], "note.txt")) << screens[0];
}

TEST_F(MainLoopFindTest, TheOptionsAreKeptForNextTime) {
    // Alt+C ticks "Case sensitive", Alt+W "Whole Word", Alt+S clears
    // "Scan subdirectories".
    const auto screens = Session("<Alt-F7><Alt-C><Alt-W><Alt-S><Enter>", {"<Esc>"});
    EXPECT_TRUE(Options().FFCase);
    EXPECT_TRUE(Options().FFWholeWord);
    EXPECT_FALSE(Options().FFRecurse);
    EXPECT_FALSE(Options().FFRootSearch);
    // ... and Save Setup writes them with the configuration.
    const std::string saved = ConfigurationText().Text();
    for (const char* line : {"FFCase=on", "FFWholeWord=on", "FFRecurse=off", "FFRootSearch=off",
                             "FFFollowLinks=", "FFMultiDrive=", "FFDriveList="})
        EXPECT_TRUE(Has(saved, line)) << line;
}

TEST_F(MainLoopFindTest, GoToPutsThePanelCursorOnTheFile) {
    const auto screens = Session(Search("note.txt"), {"<Enter>"});
    ASSERT_GE(screens.size(), 1u);
    EXPECT_TRUE(Has(screens[0], m_dir + "/alpha/note.txt")) << screens[0];
    EXPECT_EQ(Directory(0), m_dir + "/alpha");
    EXPECT_EQ(CursorName(0), "note.txt");
    EXPECT_FALSE(m_screen.Find(" File Find "));
}

TEST_F(MainLoopFindTest, TheResultsAreThereAgainNextTime) {
    Session(Search("note.txt"), {"<Esc>"});
    // The focus starts on the mask; five groups on is the list.
    const auto screens = Session("<Alt-F7>", {"<Tab><Tab><Tab><Tab><Tab><Enter>"});
    ASSERT_GE(screens.size(), 1u);
    EXPECT_TRUE(Has(screens[0], m_dir + "/alpha/note.txt")) << screens[0];
    EXPECT_EQ(CursorName(0), "note.txt");
}

TEST_F(MainLoopFindTest, EscStopsARunningSearchAndThenLeaves) {
    // A search cancelled while it runs still leaves the dialog open; a
    // second Esc closes it. The walk is held until it is cancelled.
    SetWalkStartHook([](const std::atomic<bool>& cancel) {
        // The 20 s bound keeps the walk from being held forever if cancellation never comes.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!cancel && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // The Esc after Find cancels the running walk and leaves the dialog open. The answer Esc then
    // closes it.
    const auto screens = Session(Search("*") + "<Esc>", {"<Esc>"});
    SetWalkStartHook({});
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(Has(screens[0], " File Find ")) << screens[0];
    EXPECT_FALSE(Has(screens[0], "Searching...")) << screens[0];
    EXPECT_FALSE(m_screen.Find(" File Find "));
}

TEST_F(MainLoopFindTest, ViewShowsTheResultAndComesBack) {
    // F3 views the result, the first Esc returns to the dialog, and the second closes it; with the
    // final wait that makes four screens.
    const auto screens = Session(Search("*.txt", "find"), {"<F3>", "<Esc>", "<Esc>"});
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_TRUE(Has(screens[1], "View: " + m_dir + "/alpha/note.txt")) << screens[1];
    EXPECT_TRUE(Has(screens[1], "find me, then find me again")) << screens[1];
    EXPECT_TRUE(Has(screens[2], " File Find ")) << screens[2];
    EXPECT_TRUE(Has(screens[2], m_dir + "/alpha/note.txt")) << screens[2];
}

TEST_F(MainLoopFindTest, DeleteOneAsksAndRemovesTheFileAndTheLine) {
    const auto screens = Session(Search("*.txt", "find"), {"<F8>", "<Enter>", "<Esc>"});
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_TRUE(Has(screens[1], "Do you wish to delete")) << screens[1];
    EXPECT_TRUE(Has(screens[1], m_dir + "/alpha/note.txt")) << screens[1];
    EXPECT_FALSE(Exists(m_dir + "/alpha/note.txt"));
    // After the delete, the result list no longer holds the line.
    EXPECT_FALSE(Has(screens[2], "note.txt")) << screens[2];
    EXPECT_TRUE(Exists(m_dir + "/small.txt"));
}

TEST_F(MainLoopFindTest, DeleteOneAnsweredWithEscKeepsTheFile) {
    Session(Search("*.txt", "find"), {"<F8>", "<Esc>", "<Esc>"});
    EXPECT_TRUE(Exists(m_dir + "/alpha/note.txt"));
}

TEST_F(MainLoopFindTest, DeleteAllAsksWithTheNumber) {
    const auto screens = Session(Search("*.txt"), {"<Shift-F8>", "<Enter>", "<Esc>"});
    ASSERT_EQ(screens.size(), 4u);
    // small.txt, note.txt and other.txt are the three matches.
    EXPECT_TRUE(Has(screens[1], "Are you sure you wish to delete 3 files?")) << screens[1];
    for (const char* name : {"/alpha/note.txt", "/beta/other.txt", "/small.txt"})
        EXPECT_FALSE(Exists(m_dir + name)) << name;
    EXPECT_TRUE(Exists(m_dir + "/beta/more.log"));
    EXPECT_TRUE(Exists(m_dir + "/big.dat"));
}

TEST_F(MainLoopFindTest, DeleteAllTakesAFoundDirectoryAfterItsFiles) {
    ASSERT_EQ(mkdir((m_dir + "/gamma/zz").c_str(), 0755), 0);
    std::ofstream(m_dir + "/gamma/zz/zz.txt") << "z";
    // Both zz and zz/zz.txt match. The directory can go only after its file is deleted.
    Session(Search("zz*"), {"<Shift-F8>", "<Enter>", "<Esc>"});
    EXPECT_FALSE(Exists(m_dir + "/gamma/zz"));
}

TEST_F(MainLoopFindTest, ReplaceInAllResults) {
    // Rewritten so that other.txt matches: 2 hits here and 2 in note.txt make 4 in 2 files.
    std::ofstream(m_dir + "/beta/other.txt") << "find find";
    const auto screens = Session(Search("*.txt", "find"),
                                 {"<Ctrl-R>", "lose<Enter>", "<Enter>", "<Enter>", "<Esc>"});
    ASSERT_EQ(screens.size(), 6u);
    EXPECT_TRUE(Has(screens[1], "Multi-file search & replace")) << screens[1];
    EXPECT_TRUE(Has(screens[1], "Replace with:")) << screens[1];
    for (const char* line :
         {"Are you sure you want to replace", "find", "with", "lose", "in 2 files"})
        EXPECT_TRUE(Has(screens[2], line)) << line << "\n" << screens[2];
    EXPECT_TRUE(Has(screens[3], "Replaced 4 occurances in 2 files")) << screens[3];
    EXPECT_EQ(Slurp(m_dir + "/alpha/note.txt"), "lose me, then lose me again");
    EXPECT_EQ(Slurp(m_dir + "/beta/other.txt"), "lose lose");
}

TEST_F(MainLoopFindTest, ReplaceCancelledAtTheQuestionChangesNothing) {
    // Esc answers the confirmation, so no file is written.
    Session(Search("*.txt", "find"), {"<Ctrl-R>", "lose<Enter>", "<Esc>", "<Esc>"});
    EXPECT_EQ(Slurp(m_dir + "/alpha/note.txt"), "find me, then find me again");
}

TEST_F(MainLoopFindTest, ReplaceSaysFileForOne) {
    const auto screens =
        Session(Search("*.txt", "find"), {"<Ctrl-R>", "x<Enter>", "<Esc>", "<Esc>"});
    ASSERT_GE(screens.size(), 3u);
    // Only note.txt contains "find", so the singular "file" is used.
    EXPECT_TRUE(Has(screens[2], "in 1 file ")) << screens[2];
}

TEST_F(MainLoopFindTest, AnInvalidCodePageIsReported) {
    // Alt+P reaches the code page field, and 99999 is typed there.
    const auto screens = Session("<Alt-F7><Alt-P>99999<Enter>", {"<Enter>", "<Esc>"});
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_TRUE(Has(screens[0], "Invalid code page")) << screens[0];
    EXPECT_TRUE(Has(screens[1], " File Find ")) << screens[1];
}

TEST_F(MainLoopFindTest, TheMenuItemOpensTheDialog) {
    const auto screens = Session("<F9>c<Down>f", {});
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(Has(screens[0], " File Find ")) << screens[0];
}

} // namespace
