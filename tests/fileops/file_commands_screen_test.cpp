// The file commands on the headless screen: what their dialogs and
// questions show, and what the keys typed into them do to the files.
#include "fileops/copy_progress.h"
#include "fileops/file_commands.h"
#include "fileops/progress_window.h"
#include "fileops_test_support.h"
#include "foundation/options.h"
#include "panels/panel.h"
#include "screen_stages.h"

#include <cstdlib>

namespace {

// Every test starts from the same tree: an empty dst, two files, a directory d holding one file,
// and lnk pointing at a.txt. HOME points into the tree, and Options are reset on SetUp and
// TearDown so no test sees another's settings.
class FileCommandsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HOME", tree.Root().c_str(), 1);
        Options() = TOptions();
        tree.Dir("dst");
        tree.File("a.txt", "A");
        tree.File("b.txt", "BB");
        tree.Dir("d");
        tree.File("d/inner", "I");
        tree.Link("lnk", "a.txt");
        Reread();
        env.progressQuiet = std::chrono::hours(1);
    }
    void TearDown() override { Options() = TOptions(); }

    void Reread() { (void)panel.Reread(Westring(tree.Root().c_str())); }
    // Sets the flag directly and adds to the panel's separate totals, so tagging the same name
    // twice would count it twice.
    void Tag(const wchar_t* name) {
        entry* e = panel.At(panel.IndexOf(name));
        ASSERT_NE(e, nullptr);
        e->tagged = 1;
        panel.SetTagTotals(panel.TaggedCount() + 1, panel.TaggedSize() + e->size);
    }
    void Cursor(const wchar_t* name) { panel.SetCursor(panel.IndexOf(name)); }
    // Clears every flag and the totals together, so they still agree.
    void UntagAll() {
        for (int i = 0; i < panel.Count(); ++i)
            panel.At(i)->tagged = 0;
        panel.SetTagTotals(0, 0);
    }
    // Runs a command, stopping quietly where the stages end.
    template <class F> void Run(F command) {
        try {
            command();
        } catch (const TKeysExhausted&) {
        }
    }
    // RunCopyCommand's result, with target as the directory of the other panel and preset passed
    // through unchanged.
    bool Copy(Operation op, const std::string& target, const Westring* preset = nullptr) {
        return RunCopyCommand(panel, Westring(target.c_str()), op, preset, env);
    }

    THeadlessScreen screen;
    TTempTree tree;
    CPanel panel;
    TFileCommandEnv env;
};

// One Enter accepts the dialog as filled in. The copy clears the tags, and with no link tagged the
// Dereference choice is not offered.
TEST_F(FileCommandsScreen, CopyTaggedFilesToTheOtherPanel) {
    Tag(L"a.txt");
    Tag(L"b.txt");
    CStages stages(screen, {"<Enter>"});
    EXPECT_TRUE(Copy(Operation::Copy, tree.Path("dst")));
    for (const char* text : {" Copy ", "Copy 2 files to", "Overwrite:", "Ask", "Always", "Never",
                             "If Older", "[ OK ]", "[ Cancel ]", "[ F10-Tree ]", "[ Dir Hist ]"})
        EXPECT_TRUE(stages.Shows(0, text)) << text << "\n" << stages.screens[0];
    EXPECT_TRUE(stages.Shows(0, tree.Path("dst"))) << stages.screens[0];
    EXPECT_FALSE(stages.Shows(0, "Dereference"));
    EXPECT_EQ(Snapshot(tree.Path("dst")),
              (std::map<std::string, std::string>{{"a.txt", "f:A"}, {"b.txt", "f:BB"}}));
    EXPECT_EQ(panel.TaggedCount(), 0);
    EXPECT_EQ(panel.TaggedSize(), 0u);
}

TEST_F(FileCommandsScreen, RenameOneEntryInPlace) {
    Cursor(L"a.txt");
    // Selects the whole prefilled field and replaces it, so the move is a rename within the same
    // directory.
    CStages stages(screen, {"<Home><Shift-End><Del>renamed.txt<Enter>"});
    EXPECT_TRUE(Copy(Operation::Move, ""));
    EXPECT_TRUE(stages.Shows(0, " Move/Rename ")) << stages.screens[0];
    EXPECT_TRUE(stages.Shows(0, "Move \"a.txt\" to")) << stages.screens[0];
    EXPECT_FALSE(stages.Shows(0, "Overwrite:"));
    EXPECT_FALSE(tree.Exists("a.txt"));
    EXPECT_EQ(tree.Read("renamed.txt"), "A");
}

TEST_F(FileCommandsScreen, OverwriteQuestionOffersAllItsAnswers) {
    tree.File("dst/a.txt", "old");
    Reread();
    Tag(L"a.txt");
    Tag(L"b.txt");
    // The second stage answers the overwrite question with 's', which skips a.txt while b.txt is
    // still copied.
    CStages stages(screen, {"<Enter>", "s"});
    EXPECT_TRUE(Copy(Operation::Copy, tree.Path("dst")));
    ASSERT_EQ(stages.screens.size(), 2u);
    for (const char* text :
         {"File already exists, Overwrite?", "OK", "Cancel", "Skip", "All", "None", "All Older"})
        EXPECT_TRUE(stages.Shows(1, text)) << text << "\n" << stages.screens[1];
    EXPECT_TRUE(stages.Shows(1, tree.Path("dst/a.txt")));
    EXPECT_EQ(tree.Read("dst/a.txt"), "old");
    EXPECT_EQ(tree.Read("dst/b.txt"), "BB");
    // The skipped file stays tagged, the copied one does not.
    EXPECT_EQ(panel.TaggedCount(), 1);
    EXPECT_TRUE(panel.At(panel.IndexOf(L"a.txt"))->tagged);
}

TEST_F(FileCommandsScreen, LinksOfferDereferencing) {
    Tag(L"lnk");
    // Two Tabs reach the Dereference box, shown unchecked, and Space checks it. The copy then
    // holds the target's content instead of a link.
    CStages stages(screen, {"<Tab><Tab><Space><Enter>"});
    EXPECT_TRUE(Copy(Operation::Copy, tree.Path("dst")));
    EXPECT_TRUE(stages.Shows(0, "[ ]  Dereference Symbolic Links")) << stages.screens[0];
    EXPECT_TRUE(stages.Shows(0, "Copy \"lnk\" to")) << stages.screens[0];
    EXPECT_EQ(Snapshot(tree.Path("dst")), (std::map<std::string, std::string>{{"lnk", "f:A"}}));
}

// A trailing slash asks for a directory and gets "does not exist". Without one, two tagged files
// or a missing parent need a valid directory. The second stage dismisses the message, the command
// returns false and the tags stay.
TEST_F(FileCommandsScreen, DestinationThatCannotBeUsed) {
    const struct {
        int tagged;
        const char* typed;
        const char* message;
    } cases[] = {
        {2, "nowhere/", "Directory does not exist"},
        {2, "nowhere", "Destination must be a valid directory"},
        {1, "nowhere/deeper", "Destination must be a valid directory"},
    };
    for (const auto& c : cases) {
        UntagAll();
        Tag(L"a.txt");
        if (c.tagged == 2) Tag(L"b.txt");
        CStages stages(screen,
                       {std::string("<Home><Shift-End><Del>") + c.typed + "<Enter>", "<Enter>"});
        EXPECT_FALSE(Copy(Operation::Copy, tree.Path("dst")));
        EXPECT_TRUE(stages.Shows(1, c.message)) << c.typed << "\n" << stages.screens.back();
        EXPECT_EQ(panel.TaggedCount(), c.tagged);
    }
    EXPECT_TRUE(Snapshot(tree.Path("dst")).empty());
}

TEST_F(FileCommandsScreen, EscWaitingDuringACopyLeavesNoPartialFile) {
    // A 3 MiB file (3 << 20 bytes), so the Esc queued after Enter arrives while the copy is still
    // running. No pending events left means the Esc was consumed.
    tree.File("big", std::string(3 << 20, 'z'));
    Reread();
    Cursor(L"big");
    CStages stages(screen, {"<Enter><Esc>"});
    EXPECT_TRUE(Copy(Operation::Copy, tree.Path("dst")));
    EXPECT_TRUE(Snapshot(tree.Path("dst")).empty());
    EXPECT_EQ(screen.PendingEvents(), 0u);
}

TEST_F(FileCommandsScreen, NonEmptyDirectoryNeedsTypedYes) {
    Cursor(L"d");
    {
        // The first Enter confirms the delete; the second screen asks about the non-empty tree,
        // and lower-case "yes" does not count.
        CStages stages(screen, {"<Enter>", "yes<Enter>"});
        EXPECT_TRUE(RunDeleteCommand(panel, env));
        EXPECT_TRUE(stages.Shows(0, "Do you wish to delete")) << stages.screens[0];
        EXPECT_TRUE(stages.Shows(0, "Delete Read Only:")) << stages.screens[0];
        for (const char* text : {"Directory", "is not empty", "Delete tree?", "Type \"YES\""})
            EXPECT_TRUE(stages.Shows(1, text)) << text << "\n" << stages.screens[1];
        EXPECT_EQ(tree.Read("d/inner"), "I") << "lower-case yes cancels";
    }
    CStages stages(screen, {"<Enter>", "YES<Enter>"});
    EXPECT_TRUE(RunDeleteCommand(panel, env));
    EXPECT_FALSE(tree.Exists("d"));
}

TEST_F(FileCommandsScreen, TreeQuestionWithButtons) {
    // With typed YES switched to buttons, a single queued key answers the tree question, and 'a'
    // deletes d.
    Options().Confirmations = kConfirmTypedYes | kConfirmDeleteFile;
    Cursor(L"d");
    CStages stages(screen, {"a"});
    EXPECT_TRUE(RunDeleteCommand(panel, env));
    EXPECT_TRUE(stages.Shows(0, "[ All ]")) << stages.screens[0];
    EXPECT_FALSE(stages.Shows(0, "YES"));
    EXPECT_FALSE(tree.Exists("d"));
}

TEST_F(FileCommandsScreen, TaggedDeleteAsksAndWarns) {
    Tag(L"a.txt");
    Tag(L"b.txt");
    // The second Enter confirms a warning that names the count and the directory; d is untagged
    // and stays.
    CStages stages(screen, {"<Enter>", "<Enter>"});
    EXPECT_TRUE(RunDeleteCommand(panel, env));
    EXPECT_TRUE(stages.Shows(0, "You have selected 2 files")) << stages.screens[0];
    EXPECT_TRUE(stages.Shows(0, "Delete?"));
    EXPECT_TRUE(stages.Shows(1, "You are deleting 2 selected files from")) << stages.screens[1];
    EXPECT_TRUE(stages.Shows(1, tree.Root()));
    EXPECT_FALSE(tree.Exists("a.txt"));
    EXPECT_FALSE(tree.Exists("b.txt"));
    EXPECT_TRUE(tree.Exists("d/inner"));
}

TEST_F(FileCommandsScreen, CancelledWarningDeletesNothing) {
    Tag(L"a.txt");
    Tag(L"b.txt");
    CStages stages(screen, {"<Enter>", "<Esc>"});
    EXPECT_FALSE(RunDeleteCommand(panel, env));
    EXPECT_TRUE(tree.Exists("a.txt"));
    EXPECT_TRUE(tree.Exists("b.txt"));
}

TEST_F(FileCommandsScreen, DeleteByName) {
    Cursor(L"b.txt");
    {
        // The field starts with the cursor's name. A missing name shows "File not found", Enter
        // returns to the field, and Esc leaves with false.
        CStages stages(screen, {"<Home><Shift-End><Del>nothere<Enter>", "<Enter>", "<Esc>"});
        EXPECT_FALSE(RunDeleteNamedCommand(panel, env));
        EXPECT_TRUE(stages.Shows(0, "Delete the file:")) << stages.screens[0];
        EXPECT_TRUE(stages.Shows(0, "b.txt"));
        EXPECT_TRUE(stages.Shows(1, "File not found")) << stages.screens[1];
        EXPECT_TRUE(stages.Shows(2, "Delete the file:")) << "back to the field";
    }
    CStages stages(screen, {"<Enter>", "<Enter>"});
    EXPECT_TRUE(RunDeleteNamedCommand(panel, env));
    EXPECT_TRUE(stages.Shows(1, "Do you wish to delete")) << stages.screens[1];
    EXPECT_FALSE(tree.Exists("b.txt"));
}

TEST_F(FileCommandsScreen, MakeDirectory) {
    Westring made;
    {
        // Trailing spaces are trimmed: "new dir   " is created as "new dir", and that name is
        // returned in made.
        CStages stages(screen, {"new dir   <Enter>"});
        EXPECT_TRUE(RunMakeDirectoryCommand(panel, env, made));
        EXPECT_TRUE(stages.Shows(0, "Create the directory")) << stages.screens[0];
    }
    EXPECT_EQ(Utf8(made), "new dir");
    EXPECT_EQ(Snapshot(tree.Path("new dir")).size(), 0u);
    const struct {
        const char* name;
        const char* message;
    } taken[] = {{"new dir", "Directory already exists"}, {"a.txt", "File already exists named"}};
    for (const auto& t : taken) {
        CStages stages(screen, {std::string(t.name) + "<Enter>", "<Enter>"});
        EXPECT_FALSE(RunMakeDirectoryCommand(panel, env, made));
        EXPECT_TRUE(stages.Shows(1, t.message)) << stages.screens[1];
    }
    // A name of only spaces creates nothing and returns false.
    CStages blank(screen, {"   <Enter>"});
    EXPECT_FALSE(RunMakeDirectoryCommand(panel, env, made));
}

// 250 of 1000 bytes after 10 s gives 25 bytes per second, and the remaining 750 at that rate give
// an ETA of 30 s.
TEST(CopyProgressScreen, DrawsFromTheRecordAndNotWhilePaused) {
    THeadlessScreen screen;
    double now = 0;
    TCopyProgress progress([&now] { return now; });
    progress.SetTotal(1000);
    progress.StartClock();
    progress.BeginFile("Copying", "/src/file.txt", "/dst/file.txt", 2, 5);
    TProgressTiming never;
    never.quiet = std::chrono::hours(1);
    CCopyProgressWindow window(progress, never);
    now = 10;
    progress.AddDone(250);
    window.Update();
    for (const char* text : {"Copying", "/src/file.txt", "to", "/dst/file.txt", "(2 of 5)",
                             "Time: 0:10  BPS:      25  ETA: 0:30"})
        EXPECT_TRUE(screen.Find(text)) << text << "\n" << screen.Dump();
    int column = 0, line = 0;
    ASSERT_TRUE(screen.Find("\u2588", &column, &line));
    // A quarter of a 43-cell bar (the 46-column window less 3).
    std::string bar;
    for (int i = 0; i < 43; ++i)
        bar += i < 10 ? "\u2588" : "\u2591";
    EXPECT_EQ(screen.Text(column, line, 43), bar);
    // A question opens: nothing changes on screen while it stands.
    progress.Pause();
    const std::string before = screen.Dump();
    // The 490 s spent paused are left out, so after Resume the time still reads 0:10.
    now = 500;
    progress.AddDone(500);
    window.Update();
    EXPECT_EQ(screen.Dump(), before);
    progress.Resume();
    window.Update();
    EXPECT_TRUE(screen.Find("Time: 0:10")) << "paused time is not counted\n" << screen.Dump();
}

} // namespace
