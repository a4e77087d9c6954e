// The user menu and associations on the panel screen: F2 shows the menu of
// the nearest "ox.mnu", hot keys and Enter run an entry's commands (their
// effect lands on disk), submenus open and close back to their parent,
// "cd" moves the panel, Shift+F2 takes the per-user file; Enter, F3 and F4
// run the association of the file, and several flagged ones are offered in
// the " Choose command " list. F2 works with the panels hidden too.
#include "mainloop_fixture.h"

#include "exec/run_command.h"
#include "foundation/text_convert.h"
#include "panels/filter_rule.h"
#include "shell/menus.h"

#include <unistd.h>

namespace {

class MainLoopUserMenuTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Pins SHELL to /bin/sh for the whole test process; the last argument 1 makes setenv
        // overwrite a value already there, so the entries' commands run under the same shell
        // wherever the tests run.
        setenv("SHELL", "/bin/sh", 1);
        // In this menu format an entry is a "key: title" line followed by indented command lines,
        // and "{ ... }" holds a submenu's entries. "G@*.txt" keeps G to files matching *.txt, as
        // ConditionsFollowTheFileUnderTheCursor checks. "!f" and "!t" are expanded when the entry
        // runs: "!f" names the cursor's file and "!t" is repeated for each tagged file.
        Write("ox.mnu", "T: Touch a file\n"
                        "    touch made-by-menu\n"
                        "S: Submenu\n"
                        "{\n"
                        "X: Inner entry\n"
                        "    touch inner-made\n"
                        "}\n"
                        "C: Go to alpha\n"
                        "    cd alpha\n"
                        "G@*.txt: Only for text\n"
                        "    cp !f text-copy\n"
                        "F5: Tagged ones\n"
                        "    cp !t !t.bak\n");
    }
    // Replaces any file of that name in the test directory; the temporary ofstream closes at the
    // end of the statement, so the text is on disk before the next line runs.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_dir + "/" + name) << text;
    }
    // F_OK tests only that the path exists, and names are taken relative to m_dir, so
    // "alpha/local-made" looks inside the alpha subdirectory.
    bool Exists(const std::string& name) { return access((m_dir + "/" + name).c_str(), F_OK) == 0; }
    // Sets the left panel model's cursor directly, without keys, so the next F2 or Enter acts on
    // that entry.
    void PutCursor(const wchar_t* name) {
        CPanel& p = m_loop->Panel(0).Model();
        p.SetCursor(p.IndexOf(name));
    }
    // Appends to the global rule list of the section, after any rules already in it; a failing
    // ASSERT_TRUE in this void helper returns from the helper only, not from the calling test.
    static void AddRule(RuleSection section, const wchar_t* mask, const wchar_t* command,
                        bool choice = false) {
        TFilterRule rule;
        rule.expression = Westring(mask);
        ASSERT_TRUE(rule.filter.Compile(mask));
        rule.value = Westring(command);
        // A true flag marks the rule as one to offer in the " Choose command " list, which
        // SeveralFlaggedAssociationsAreOfferedForAChoice depends on.
        rule.second = choice;
        RuleList(section).push_back(std::move(rule));
    }
};

TEST_F(MainLoopUserMenuTest, F2ShowsTheMenuAndAHotKeyRunsItsEntry) {
    PutCursor(L"small.txt");
    // The screen is captured into shown while the loop waits for keys, so the open menu can be
    // inspected after Run returns.
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<F2>");
    EXPECT_TRUE(shown.Has("User  Menu")) << shown.dump;
    // Keys are padded to one more than the widest ("F5"); a submenu ends in ">".
    EXPECT_TRUE(shown.Has("T  Touch a file")) << shown.dump;
    EXPECT_TRUE(shown.Has("G  Only for text")) << shown.dump;
    EXPECT_TRUE(shown.Has("F5 Tagged ones")) << shown.dump;
    // The check only looks from "S  Submenu" to the end of that row, so the " >" has to sit on the
    // submenu's own line.
    const size_t sub = shown.dump.find("S  Submenu");
    ASSERT_NE(sub, std::string::npos) << shown.dump;
    const size_t eol = shown.dump.find('\n', sub);
    EXPECT_NE(shown.dump.substr(sub, eol - sub).find(" >"), std::string::npos) << shown.dump;
    // Clears the handler so the Esc run below leaves shown alone; SnapshotAtWait re-arms it before
    // the second F2.
    m_screen.Console().SetStarvationHandler({});
    Run("<Esc>");
    EXPECT_FALSE(m_screen.Find("User  Menu"));
    // Esc closed the menu without running T, so nothing has been touched yet.
    EXPECT_FALSE(Exists("made-by-menu"));

    SnapshotAtWait(m_screen, shown);
    // A lowercase t chooses the entry whose hot key is T and runs it straight away, with no Enter
    // needed.
    Run("<F2>t");
    EXPECT_TRUE(Exists("made-by-menu"));
    EXPECT_FALSE(m_screen.Find("User  Menu"));
}

// With the panels hidden (Ctrl+O) the menu still belongs to the active
// panel's directory and file.
TEST_F(MainLoopUserMenuTest, F2WorksWhileThePanelsAreHidden) {
    PutCursor(L"small.txt");
    Run("<Ctrl-O>");
    ASSERT_TRUE(m_loop->PanelsHidden());
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<F2>");
    EXPECT_TRUE(shown.Has("User  Menu")) << shown.dump;
    m_screen.Console().SetStarvationHandler({});
    // g is offered only because the cursor is still on small.txt, which matches G's "@*.txt"
    // condition.
    Run("<Esc><F2>g");
    EXPECT_TRUE(Exists("text-copy")) << "the entry for text files ran on small.txt";
    EXPECT_TRUE(m_loop->PanelsHidden());
}

TEST_F(MainLoopUserMenuTest, SubmenusOpenBesideTheParentAndEscReturnsToIt) {
    std::vector<std::string> screens;
    // Each string answers one wait, and the screen at that wait is recorded. The first wait sees
    // the submenu and gets Esc. The second sees the parent, where Enter reopens S. The third gets
    // x, which runs the inner entry.
    AnswerAtWaits(m_screen, {"<Esc>", "<Enter>", "x"}, screens);
    Run("<F2>s");
    ASSERT_GE(screens.size(), 3U);
    // A single space here, unlike the top level: the submenu's widest key "X" is 1 character long,
    // so keys are padded to 2.
    EXPECT_NE(screens[0].find("X Inner entry"), std::string::npos) << screens[0];
    // Esc left the submenu; the parent is still there.
    EXPECT_EQ(screens[1].find("X Inner entry"), std::string::npos) << screens[1];
    EXPECT_NE(screens[1].find("User  Menu"), std::string::npos) << screens[1];
    EXPECT_TRUE(Exists("inner-made"));
}

TEST_F(MainLoopUserMenuTest, ConditionsFollowTheFileUnderTheCursor) {
    // big.dat does not match *.txt, so G is left out. Because the menu is built afresh on each F2,
    // moving to small.txt makes g available.
    PutCursor(L"big.dat");
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<F2>");
    EXPECT_TRUE(shown.Has("Touch a file")) << shown.dump;
    EXPECT_FALSE(shown.Has("Only for text")) << shown.dump;
    m_screen.Console().SetStarvationHandler({});
    Run("<Esc>");
    PutCursor(L"small.txt");
    Run("<F2>g");
    EXPECT_TRUE(Exists("text-copy"));
}

TEST_F(MainLoopUserMenuTest, PerFileMacroRunsForEachTaggedFile) {
    Write("one.c", "1");
    Write("two.c", "2");
    // The new files must be in the listing before PutCursor can find them by name.
    m_loop->RereadBoth();
    Run("<Ctrl-R>");
    CPanel& p = m_loop->Panel(0).Model();
    for (const wchar_t* n : {L"one.c", L"two.c"}) {
        PutCursor(n);
        // Ins tags the entry under the cursor, and PutCursor has just placed it.
        Run("<Ins>");
    }
    ASSERT_EQ(p.TaggedCount(), 2);
    // Inside the open menu, F5 is the hot key of "Tagged ones", not the panel's own command.
    Run("<F2><F5>");
    EXPECT_TRUE(Exists("one.c.bak"));
    EXPECT_TRUE(Exists("two.c.bak"));
    // small.txt was not tagged, so "!t" never names it.
    EXPECT_FALSE(Exists("small.txt.bak"));
}

TEST_F(MainLoopUserMenuTest, CdMovesThePanelAndShiftF2TakesThePerUserMenu) {
    // The menu's "cd alpha" moves panel 0 itself.
    Run("<F2>c");
    ASSERT_EQ(Directory(0), m_dir + "/alpha");
    // A menu of the panel's own directory comes before the per-user one.
    std::ofstream(m_dir + "/alpha/ox.mnu") << "L: Local\n    touch local-made\n";
    // The touch lands in alpha because the command runs in the panel's directory.
    Run("<F2>l");
    EXPECT_TRUE(Exists("alpha/local-made"));
    // Alpha's own menu has no T entry, so t running here shows that Shift+F2 read a different
    // file.
    Run("<Shift-F2>t");
    EXPECT_TRUE(Exists("alpha/made-by-menu"));
    // Removed so that the F2 check below proves that run made the file afresh.
    std::remove((m_dir + "/alpha/made-by-menu").c_str());
    // Without a menu of its own, a subdirectory takes its parent's.
    std::remove((m_dir + "/alpha/ox.mnu").c_str());
    Run("<F2>t");
    // The parent's menu is used, but the command still runs in alpha.
    EXPECT_TRUE(Exists("alpha/made-by-menu"));
}

TEST_F(MainLoopUserMenuTest, EnterF3AndF4RunTheFilesAssociation) {
    // Each of the three sections feeds one key: Associations feeds Enter, ViewerAssociations feeds
    // F3 and EditorAssociations feeds F4. Each copy exists only if its command ran on small.txt.
    AddRule(RuleSection::Associations, L"*.txt", L"cp ! opened");
    AddRule(RuleSection::ViewerAssociations, L"*.txt", L"cp ! viewed");
    AddRule(RuleSection::EditorAssociations, L"*.txt", L"cp !f edited");
    PutCursor(L"small.txt");
    Run("<Enter>");
    EXPECT_TRUE(Exists("opened"));
    Run("<F3>");
    EXPECT_TRUE(Exists("viewed"));
    Run("<F4>");
    EXPECT_TRUE(Exists("edited"));
    // A directory is entered, never given to an association.
    AddRule(RuleSection::Associations, L"*", L"touch wrong");
    PutCursor(L"beta");
    Run("<Enter>");
    EXPECT_EQ(Directory(0), m_dir + "/beta");
    EXPECT_FALSE(Exists("wrong"));
    EXPECT_FALSE(Exists("beta/wrong"));
}

TEST_F(MainLoopUserMenuTest, SeveralFlaggedAssociationsAreOfferedForAChoice) {
    AddRule(RuleSection::Associations, L"*.dat", L"cp ! first-choice", true);
    AddRule(RuleSection::Associations, L"*.dat", L"cp ! second-choice", true);
    // Unflagged and matching anything; the checks below expect it neither listed nor run, because
    // flagged rules matched.
    AddRule(RuleSection::Associations, L"*", L"cp ! plain-one");
    PutCursor(L"big.dat");
    std::vector<std::string> screens;
    // Down then Enter picks the second listed command, so only second-choice is made.
    AnswerAtWaits(m_screen, {"<Down><Enter>"}, screens);
    Run("<Enter>");
    ASSERT_GE(screens.size(), 1U);
    EXPECT_NE(screens[0].find(" Choose command "), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("cp ! first-choice"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("cp ! second-choice"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[0].find("plain-one"), std::string::npos) << screens[0];
    EXPECT_TRUE(Exists("second-choice"));
    EXPECT_FALSE(Exists("first-choice"));
    EXPECT_FALSE(Exists("plain-one"));
}

} // namespace

namespace {

// Replaces the global edit hook, so that an edit records the file and runs m_editAction instead of
// opening an editor.
class MainLoopMenuFilesTest : public MainLoopUserMenuTest {
protected:
    void TearDown() override {
        // ExecHooks() outlives the test, so the saved hook goes back before the base TearDown;
        // otherwise later tests would call a lambda holding a dead this.
        ExecHooks().edit = m_savedEdit;
        MainLoopUserMenuTest::TearDown();
    }
    void SetUp() override {
        MainLoopUserMenuTest::SetUp();
        // Saved before it is replaced, for TearDown to put back.
        m_savedEdit = ExecHooks().edit;
        ExecHooks().edit = [this](const std::wstring& file) {
            m_edited.push_back(file);
            if (m_editAction) m_editAction();
        };
    }
    std::function<void(const std::wstring&)> m_savedEdit;
    std::vector<std::wstring> m_edited;
    // Runs inside the hook, standing for changes the user makes while the editor is open; it may
    // be left empty.
    std::function<void()> m_editAction;
};

TEST_F(MainLoopMenuFilesTest, WithoutAMenuOfTheUsersTheShippedOneIsShownAndCopiedForEditing) {
    std::remove((m_dir + "/ox.mnu").c_str());
    TScreenAtWait shown;
    SnapshotAtWait(m_screen, shown);
    Run("<F2>");
    EXPECT_TRUE(shown.Has("User  Menu")) << shown.dump;
    EXPECT_TRUE(shown.Has("Disk usage of this directory")) << shown.dump;
    m_screen.Console().SetStarvationHandler({});
    Run("<Esc>");

    // With no menu in the test directory, this writes the shipped menu's text to m_dir/ox.mnu and
    // hands that path to the edit hook.
    m_loop->Dispatch(MenuCode::EditUserMenu, TMouseRecord{});
    ASSERT_EQ(m_edited.size(), 1U);
    EXPECT_EQ(WideToUtf8(m_edited[0]), m_dir + "/ox.mnu");
    std::ifstream in(m_dir + "/ox.mnu");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("Disk usage of this directory"), std::string::npos) << text;
    // A menu of the user's own is never replaced.
    Write("ox.mnu", "M: Mine\n  true\n");
    m_loop->Dispatch(MenuCode::EditUserMenu, TMouseRecord{});
    std::ifstream again(m_dir + "/ox.mnu");
    // The existing file must come back unchanged, byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "M: Mine\n  true\n");
}

TEST_F(MainLoopMenuFilesTest, EditedAssociationsCountOnceTheEditorCloses) {
    // The rules file is rewritten while the editor is still open; Enter afterwards must use the
    // new rule, which means associations are read again once the edit returns.
    m_editAction = [this] { Write("ox.ini", "[Associations]\n*.txt: cp ! from-new-rule\n"); };
    m_loop->Dispatch(MenuCode::EditAssociations, TMouseRecord{});
    ASSERT_EQ(m_edited.size(), 1U);
    EXPECT_EQ(WideToUtf8(m_edited[0]), m_dir + "/ox.ini");
    PutCursor(L"small.txt");
    Run("<Enter>");
    EXPECT_TRUE(Exists("from-new-rule"));
}

} // namespace
