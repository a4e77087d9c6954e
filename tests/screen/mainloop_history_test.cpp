// The " History " pop-up over the command history (choosing, the keys that
// tell the caller how it was chosen, search, removal) and the " Directory
// History " pop-up of the panel screen.
#include "mainloop_fixture.h"

#include "panels/history.h"
#include "panels/history_popup.h"

#include <iterator>

namespace {

class HistoryPopupTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        Histories().Clear();
        Histories().SetFile(Estring((m_dir + "/ox.hst").c_str()));
        for (const wchar_t* c : {L"ls -l", L"make all", L"cat x", L"vi y"})
            Histories().AddCommand(c, true);
    }
    void TearDown() override {
        Histories().Clear();
        Histories().SetFile(Estring());
        MainLoopTest::TearDown();
    }
    THistoryResult Pick(std::string_view keys) {
        m_screen.Keys(keys);
        return CommandHistoryPopup(Options().MaxFieldHist);
    }
    static std::string Text(const Westring& w) { return w.ToUtf8().Text(); }
};

TEST_F(HistoryPopupTest, KeysChooseCopyOrClose) {
    struct TCase {
        const char* keys;
        HistoryPick pick;
        const char* command;
    } const cases[] = {
        {"<Enter>", HistoryPick::Chosen, "vi y"}, // the cursor starts on the newest
        {"<Up><Up><Enter>", HistoryPick::Chosen, "make all"},
        {"<Home><Alt-Enter>", HistoryPick::ChosenShifted, "ls -l"},
        {"<Shift-Enter>", HistoryPick::ChosenShifted, "vi y"},
        {"<Up><Ctrl-Enter>", HistoryPick::Copied, "cat x"},
        {"<Esc>", HistoryPick::None, ""},
    };
    for (const TCase& c : cases) {
        const THistoryResult r = Pick(c.keys);
        EXPECT_EQ(r.pick, c.pick) << c.keys;
        EXPECT_EQ(Text(r.command), c.command) << c.keys;
        EXPECT_EQ(m_screen.PendingEvents(), 0u) << c.keys;
    }
    EXPECT_FALSE(m_screen.Find(" History ")) << m_screen.Dump(); // the pop-up is gone
}

TEST_F(HistoryPopupTest, SearchForwardNextAndBackwardIgnoringCase) {
    // From the first entry: F7 finds "MAKE" in "make all"; Alt+F7 goes on to
    // the next entry with an "a" ("cat x"); Shift+F7 comes back. The field
    // keeps the last search text, so each search clears it first.
    EXPECT_EQ(Text(Pick("<Home><F7><End><Shift-Home><Del>MAKE<Enter><Enter>").command), "make all");
    EXPECT_EQ(Text(Pick("<Home><F7><End><Shift-Home><Del>a<Enter><Alt-F7><Enter>").command),
              "cat x");
    EXPECT_EQ(
        Text(Pick("<Home><F7><End><Shift-Home><Del>a<Enter><Alt-F7><Shift-F7><Enter>").command),
        "make all");

    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    m_screen.Keys("<F7>");
    EXPECT_THROW((void)CommandHistoryPopup(Options().MaxFieldHist), TKeysExhausted);
    EXPECT_TRUE(shown.Has("Search:")) << shown.dump;
    m_screen.Keys("<F7><End><Shift-Home><Del>zzz<Enter>");
    EXPECT_THROW((void)CommandHistoryPopup(Options().MaxFieldHist), TKeysExhausted);
    EXPECT_TRUE(shown.Has("String not found")) << shown.dump;
}

TEST_F(HistoryPopupTest, DelAsksAndRemovesFromListAndFile) {
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    m_screen.Keys("<Up><Del>");
    EXPECT_THROW((void)CommandHistoryPopup(Options().MaxFieldHist), TKeysExhausted);
    EXPECT_TRUE(shown.Has("Remove command from history?")) << shown.dump;
    ASSERT_EQ(Histories().Commands().size(), 4u); // not on the question alone

    m_screen.Keys("<Up><Del><Esc><Esc>"); // Cancel keeps it
    (void)CommandHistoryPopup(Options().MaxFieldHist);
    ASSERT_EQ(Histories().Commands().size(), 4u);

    const THistoryResult r = Pick("<Up><Del>y<Enter>");
    ASSERT_EQ(Histories().Commands().size(), 3u);
    EXPECT_EQ(Text(Histories().Commands()[2]), "vi y");
    EXPECT_EQ(Text(r.command), "vi y"); // the cursor stays in the list
    std::ifstream in(m_dir + "/ox.hst");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, "ls -l\nmake all\nvi y\n");
}

TEST_F(HistoryPopupTest, EmptyHistoryAsksNothing) {
    Histories().Clear();
    EXPECT_EQ(CommandHistoryPopup(Options().MaxFieldHist).pick, HistoryPick::None);
}

TEST_F(HistoryPopupTest, ChoosingACommandRunsItAndCtrlEnterCopiesIt) {
    Histories().AddCommand(L"printf '<%s>\\n' ran", true);
    const std::string before = Directory(0);
    Run("<Alt-F8><Enter>");
    EXPECT_EQ(Directory(0), before);
    EXPECT_FALSE(m_loop->QuitRequested());
    EXPECT_EQ(Histories().Commands().size(), 5u);
    EXPECT_FALSE(m_screen.Find(" History "));
    Run("<Ctrl-O>");
    EXPECT_TRUE(m_screen.Find("<ran>")) << m_screen.Dump();
    Run("<Ctrl-O><Alt-F8><Up><Ctrl-Enter>");
    EXPECT_EQ(m_loop->CommandLine().Text(), L"vi y");
    EXPECT_FALSE(m_screen.Find("<ran>"));
}

TEST_F(HistoryPopupTest, DirectoryHistoryChangesTheActivePanel) {
    ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/alpha").c_str())));
    ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/beta").c_str())));
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<Alt-\\>");
    EXPECT_TRUE(shown.Has(" Directory History ")) << shown.dump;
    EXPECT_TRUE(shown.Has(m_dir + "/alpha")) << shown.dump;

    Run("<Alt-\\><Up><Enter>"); // newest is beta, one up is alpha
    EXPECT_EQ(Directory(0), m_dir + "/alpha");
    Run("<Shift-Alt-F8><Esc>");
    EXPECT_EQ(Directory(0), m_dir + "/alpha");

    // A directory that has gone since: the panel stays and says so.
    ASSERT_EQ(rmdir((m_dir + "/beta").c_str()), 0);
    Run("<Shift-Alt-F8><Up><Enter>"); // alpha is newest now, beta one up
    EXPECT_TRUE(shown.Has("Invalid Directory")) << shown.dump;
    EXPECT_EQ(Directory(0), m_dir + "/alpha");
}

TEST_F(HistoryPopupTest, GroupSelectionAndFilterTextsGoToTheirFieldHistories) {
    Run("<KPPlus><End><Shift-Home><Del>*.TXT<Enter>");
    ASSERT_FALSE(Histories().Field(kSelectGroupHistory).empty());
    EXPECT_EQ(Text(Histories().Field(kSelectGroupHistory).back()), "*.TXT");
    Run("<F9><Enter>l<End><Shift-Home><Del>*.dat<Enter>");
    ASSERT_FALSE(Histories().Field(kFilterHistory).empty());
    EXPECT_EQ(Text(Histories().Field(kFilterHistory).back()), "*.dat");
    std::ifstream in(m_dir + "/ox.hst");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("4\x19*.TXT\n"), std::string::npos) << file;
    EXPECT_NE(file.find("5\x19*.dat\n"), std::string::npos) << file;
}

} // namespace
