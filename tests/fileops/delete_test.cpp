// Deleting files, directories and trees: the read-only questions, the
// non-empty directory question in both forms, what a tree delete leaves.
#include "engine_fixture.h"

#include "foundation/options.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Records each path handed to DirectoryRemoved, in call order, and ignores moves, so tests can
// check which directories the deleter reported and in what order.
class RecordingTree : public ITreeNotify {
public:
    std::vector<std::string> removed;
    void DirectoryRemoved(const std::string& path) override { removed.push_back(path); }
    void DirectoryMoved(const std::string&, const std::string&) override {}
};

class DeleteTest : public EngineTest {
protected:
    // This runs in the constructor body, after EngineTest has already built the deleter over ctx,
    // so the recorder is attached before any test calls the deleter.
    DeleteTest() { ctx.tree = &notify; }
    RecordingTree notify;
};

TEST_F(DeleteTest, FileGoesWithItsDescriptionLine) {
    // The description file names both files, so deleting one must leave exactly the other's line.
    tree.File("a", "A");
    tree.File("b", "B");
    tree.File("descript.ion", "a first file\nb second file\n");
    EXPECT_EQ(deleter.DeleteFile(tree.Path("a"), DeleteMode::Single), 1);
    // The description file is compared only after Flush, which must report 0.
    ASSERT_EQ(descriptions.Flush(), 0);
    EXPECT_EQ(Snapshot(tree.Root()), (std::map<std::string, std::string>{
                                         {"b", "f:B"}, {"descript.ion", "f:b second file\n"}}));
    // ui.deleting holds the paths the deleting window was shown for; a Single delete shows it
    // once, for the deleted file.
    EXPECT_EQ(ui.deleting, std::vector<std::string>{tree.Path("a")});
}

// Silent deletes a file without opening the window; CloseWindow with an empty path deletes
// nothing, returns 0 and counts one close.
TEST_F(DeleteTest, SilentFormsShowNoWindow) {
    tree.File("a", "A");
    EXPECT_EQ(deleter.DeleteFile(tree.Path("a"), DeleteMode::Silent), 1);
    EXPECT_TRUE(ui.deleting.empty());
    EXPECT_EQ(deleter.DeleteFile("", DeleteMode::CloseWindow), 0);
    EXPECT_EQ(ui.closedDeleting, 1);
}

// One read-only case: both files refuse write access, and answers are the keys fed to the
// questions in order. gone holds the expected state of a and b. lastResult is the code of the last
// call made.
struct TReadOnlyCase {
    const char* title;
    ReadOnlyMode mode;
    DeleteMode deleteMode;
    std::vector<int> answers; // for two read-only files in a row
    // The number of questions expected over both deletes. An 'a' or 'e' answer holds for the
    // second file too, so that file is not asked about.
    size_t questions;
    std::vector<bool> gone;
    int lastResult;
};

// Lets gtest name each case by its title in test names and failure messages.
void PrintTo(const TReadOnlyCase& c, std::ostream* os) {
    *os << c.title;
}

class ReadOnlyFiles : public DeleteTest, public ::testing::WithParamInterface<TReadOnlyCase> {};

TEST_P(ReadOnlyFiles, AnswerDecides) {
    const TReadOnlyCase& c = GetParam();
    tree.File("a", "A");
    tree.File("b", "B");
    // Root may write anything: the refusal comes through the seam.
    fs.faults.push_back({FsCall::WriteAccess, tree.Path("a"), EACCES});
    fs.faults.push_back({FsCall::WriteAccess, tree.Path("b"), EACCES});
    // Sets the read-only answer in advance, as if chosen in the delete dialog; Ask leaves it to
    // the questions.
    ctx.state.readOnly = c.mode;
    ui.answers.assign(c.answers.begin(), c.answers.end());
    int rc = deleter.DeleteFile(tree.Path("a"), c.deleteMode);
    // The second delete runs only if the first did not cancel, so in EscCancels rc stays at -1 and
    // b is never touched.
    if (rc >= 0) rc = deleter.DeleteFile(tree.Path("b"), c.deleteMode);
    EXPECT_EQ(rc, c.lastResult);
    EXPECT_EQ(ui.asked.size(), c.questions);
    if (!ui.asked.empty()) {
        // Questions are recorded as text, a '|' and the path; only the first is checked because it
        // always concerns a.
        EXPECT_EQ(ui.asked[0], "File is Read Only, Delete anyway?|" + tree.Path("a"));
    }
    EXPECT_EQ(!tree.Exists("a"), c.gone[0]);
    EXPECT_EQ(!tree.Exists("b"), c.gone[1]);
}

// Traced: SkipThenOk answers 's' for a, which stays, then 'y' for b, which goes, so the last
// result is 1. NoneAsksOnce answers 'e' once, keeps both files and returns 0.
// PartialCopyGoesWithoutAsking uses SilentForced, which deletes both files with no question even
// though the mode is Ask.
INSTANTIATE_TEST_SUITE_P(
    Delete, ReadOnlyFiles,
    ::testing::Values(
        TReadOnlyCase{
            "OkTwice", ReadOnlyMode::Ask, DeleteMode::Single, {'y', 'y'}, 2, {true, true}, 1},
        TReadOnlyCase{
            "AllAsksOnce", ReadOnlyMode::Ask, DeleteMode::Single, {'a'}, 1, {true, true}, 1},
        TReadOnlyCase{
            "NoneAsksOnce", ReadOnlyMode::Ask, DeleteMode::Single, {'e'}, 1, {false, false}, 0},
        TReadOnlyCase{
            "SkipThenOk", ReadOnlyMode::Ask, DeleteMode::Single, {'s', 'y'}, 2, {false, true}, 1},
        TReadOnlyCase{
            "EscCancels", ReadOnlyMode::Ask, DeleteMode::Single, {27}, 1, {false, false}, -1},
        TReadOnlyCase{
            "ModeAllFromTheDialog", ReadOnlyMode::All, DeleteMode::Single, {}, 0, {true, true}, 1},
        TReadOnlyCase{"ModeNoneFromTheDialog",
                      ReadOnlyMode::None,
                      DeleteMode::Single,
                      {},
                      0,
                      {false, false},
                      0},
        TReadOnlyCase{"PartialCopyGoesWithoutAsking",
                      ReadOnlyMode::Ask,
                      DeleteMode::SilentForced,
                      {},
                      0,
                      {true, true},
                      1}),
    [](const auto& info) { return std::string(info.param.title); });

// When the file and its directory both refuse writing, the one question is Access Denied, not the
// read-only one; answering 's' skips the file and returns 0.
TEST_F(DeleteTest, ReadOnlyFileInAReadOnlyDirectoryIsAnAccessError) {
    tree.File("a", "A");
    fs.faults.push_back({FsCall::WriteAccess, tree.Path("a"), EACCES});
    fs.faults.push_back({FsCall::WriteAccess, tree.Root(), EACCES});
    ui.answers = {'s'};
    EXPECT_EQ(deleter.DeleteFile(tree.Path("a"), DeleteMode::Single), 0);
    EXPECT_EQ(ui.asked, std::vector<std::string>{"Access Denied|" + tree.Path("a")});
    EXPECT_TRUE(tree.Exists("a"));
}

// The directory is world-writable, so unlinking is allowed, while the file is mode 0444 and owned
// by uid 65534, so a write-access check made as that user really fails.
TEST(DeleteAsUser, ReadOnlyFileInAWritableDirectoryIsQuestioned) {
    // A real refusal needs a user other than root.
    TTempTree tree;
    tree.Dir("d");
    tree.File("d/ro", "x");
    ASSERT_EQ(::chmod(tree.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(tree.Path("d").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(tree.Path("d/ro").c_str(), 0444), 0);
    ASSERT_EQ(::chown(tree.Path("d/ro").c_str(), 65534, 65534), 0);
    // The child drops its privileges and reports through its exit status: 90 means it could not
    // switch user, 0 means pass and 1 means fail. The parent stays root to check the tree
    // afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is set first because a process that has given up root can no longer change its
        // group id.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        CScriptedUi ui;
        // The child uses the real file system, not the fault-injecting one, so the refusal comes
        // from the kernel.
        TFileOpContext ctx(RealFileSystem(), ui);
        CDeleteEngine deleter(ctx);
        ui.answers = {'y'};
        const int rc = deleter.DeleteFile(tree.Path("d/ro"), DeleteMode::Single);
        const bool asked =
            ui.asked ==
            std::vector<std::string>{"File is Read Only, Delete anyway?|" + tree.Path("d/ro")};
        // _exit leaves the child without running exit handlers or static destructors it shares
        // with the parent's test run.
        _exit(rc == 1 && asked ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 90) GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(tree.Exists("d/ro"));
}

// d holds only its own description file and counts as empty, so neither delete asks a question.
// Once both described entries are gone, the root description file disappears as well, which leaves
// the snapshot empty.
TEST_F(DeleteTest, EmptyDirectoryAndOneHoldingOnlyDescriptions) {
    tree.Dir("e");
    tree.Dir("d");
    tree.File("d/descript.ion", "x y\n");
    tree.File("descript.ion", "e empty\nd described\n");
    EXPECT_EQ(deleter.DeleteDirectory(tree.Path("e")), 1);
    EXPECT_EQ(deleter.DeleteDirectory(tree.Path("d")), 1);
    EXPECT_TRUE(ui.asked.empty());
    ASSERT_EQ(descriptions.Flush(), 0);
    EXPECT_EQ(Snapshot(tree.Root()), (std::map<std::string, std::string>{}));
    EXPECT_EQ(notify.removed, (std::vector<std::string>{tree.Path("e"), tree.Path("d")}));
}

// ".." is refused outright: the call returns 0 and asks nothing.
TEST_F(DeleteTest, ParentEntryIsNeverDeleted) {
    EXPECT_EQ(deleter.DeleteDirectory(tree.Path("..")), 0);
    EXPECT_TRUE(ui.asked.empty());
}

// A path that runs through a regular file gets the "does not exist" question. The 'y' answer does
// not make the call succeed, and it returns 0.
TEST_F(DeleteTest, PathThroughAFileIsNotADirectory) {
    tree.File("f", "x");
    ui.answers = {'y'};
    EXPECT_EQ(deleter.DeleteDirectory(tree.Path("f/sub")), 0);
    EXPECT_EQ(ui.asked, std::vector<std::string>{"Directory does not exist, cannot delete|" +
                                                 tree.Path("f/sub")});
}

// One non-empty directory case, run over two directories; confirmations is the settings bit mask,
// and forms lists the kind of question shown for each prompt.
struct TTreeCase {
    const char* title;
    int confirmations;
    std::vector<int> answers;
    std::vector<uint8_t> forms; // 0xFF typed YES, 0xFE buttons
    bool firstGone;
    bool secondGone;
    int result; // of the second delete (or the first when it cancels)
};

void PrintTo(const TTreeCase& c, std::ostream* os) {
    *os << c.title;
}

class NonEmptyDirectories : public DeleteTest, public ::testing::WithParamInterface<TTreeCase> {};

TEST_P(NonEmptyDirectories, TreeQuestion) {
    const TTreeCase& c = GetParam();
    for (const char* d : {"one", "two"}) {
        tree.Dir(d);
        tree.Dir(std::string(d) + "/deep");
        tree.File(std::string(d) + "/deep/f", "x");
        tree.File(std::string(d) + "/g", "y");
    }
    // With 0 the question wants YES typed. kConfirmTypedYes turns it into buttons, and with
    // kConfirmDeleteNonEmptyDir set no question is shown at all.
    ctx.settings.confirmations = c.confirmations;
    ui.answers.assign(c.answers.begin(), c.answers.end());
    int rc = deleter.DeleteDirectory(tree.Path("one"));
    // As with the read-only files, the second tree is tried only if the first was not cancelled.
    if (rc >= 0) rc = deleter.DeleteDirectory(tree.Path("two"));
    EXPECT_EQ(rc, c.result);
    EXPECT_EQ(ui.buttons, c.forms);
    EXPECT_EQ(!tree.Exists("one"), c.firstGone);
    EXPECT_EQ(!tree.Exists("two"), c.secondGone);
    if (!c.firstGone) {
        EXPECT_EQ(tree.Read("one/deep/f"), "x") << "a refused tree keeps everything";
    }
}

// Traced: in ButtonsOkThenCancel, 'y' removes "one" and Esc at the second question returns -1 with
// "two" intact. ButtonsWithAll asks once because 'a' covers "two" as well.
INSTANTIATE_TEST_SUITE_P(
    Delete, NonEmptyDirectories,
    ::testing::Values(
        TTreeCase{"TypedYesEachTime", 0, {'y', 'y'}, {0xFF, 0xFF}, true, true, 1},
        TTreeCase{"AnythingButYesCancels", 0, {27}, {0xFF}, false, false, -1},
        TTreeCase{"ButtonsWithAll", kConfirmTypedYes, {'a'}, {0xFE}, true, true, 1},
        TTreeCase{
            "ButtonsOkThenCancel", kConfirmTypedYes, {'y', 27}, {0xFE, 0xFE}, true, false, -1},
        TTreeCase{"QuestionSwitchedOff", kConfirmDeleteNonEmptyDir, {}, {}, true, true, 1}),
    [](const auto& info) { return std::string(info.param.title); });

// Links inside the tree are removed as links: the linked directory and file outside it survive,
// and t itself is gone.
TEST_F(DeleteTest, TreeDeleteRemovesLinksNotWhatTheyPointTo) {
    tree.Dir("keep");
    tree.File("keep/k", "K");
    tree.Dir("t");
    tree.Link("t/to_dir", "../keep");
    tree.Link("t/to_file", "../keep/k");
    EXPECT_EQ(deleter.DeleteTree(tree.Path("t")), 1);
    EXPECT_EQ(Snapshot(tree.Root()),
              (std::map<std::string, std::string>{{"keep", "d"}, {"keep/k", "f:K"}}));
}

TEST_F(DeleteTest, LinkToADirectoryOfTheSameTreeGoesAsALink) {
    // Whichever comes first, the link is never walked: the directory's own
    // walk removes its files, the link's removal removes only the link.
    tree.Dir("t");
    tree.Dir("t/sub");
    tree.File("t/sub/f", "F");
    // a_link sorts before sub and z_link after it, so both orders are met. The link "up" points
    // back at t, so following it would loop.
    tree.Link("t/a_link", "sub");
    tree.Link("t/z_link", "sub");
    tree.Link("t/sub/up", "..");
    EXPECT_EQ(deleter.DeleteTree(tree.Path("t")), 1);
    EXPECT_TRUE(Snapshot(tree.Root()).empty());
}

TEST_F(DeleteTest, DirectorySwappedForALinkDuringTheWalkIsNotEntered) {
    tree.Dir("keep");
    tree.File("keep/k", "K");
    tree.Dir("t");
    tree.Dir("t/sub");
    tree.File("t/sub/x", "X");
    bool swapped = false;
    // Right after the walk saw a directory, a link to another tree takes
    // its place.
    fs.alterLstat = [&](const std::string& path, struct stat&) {
        // Fires once, and only for t/sub, so the link made in its place is not swapped again when
        // the walk looks at it.
        if (swapped || path != tree.Path("t/sub")) return;
        swapped = true;
        ASSERT_EQ(::rename(tree.Path("t/sub").c_str(), tree.Path("t/moved").c_str()), 0);
        tree.Link("t/sub", "../keep");
    };
    // 's' answers a question about the swapped entry. The result is 0, and keep, t and the moved
    // directory with x all remain.
    ui.answers = {'s'};
    EXPECT_EQ(deleter.DeleteTree(tree.Path("t")), 0);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(
        Snapshot(tree.Root()),
        (std::map<std::string, std::string>{
            {"keep", "d"}, {"keep/k", "f:K"}, {"t", "d"}, {"t/moved", "d"}, {"t/moved/x", "f:X"}}));
}

// One fault on t/s/b deep inside a tree, the single answer given to the question it raises, and
// the expected result; bLeft tells whether b survives.
struct TTreeFileFault {
    const char* title;
    FsCall call;
    int error;
    int answer;
    const char* question; // the start of the one question asked about t/s/b
    int result;
    bool bLeft;
};

void PrintTo(const TTreeFileFault& c, std::ostream* os) {
    *os << c.title;
}

class TreeFileFaults : public DeleteTest, public ::testing::WithParamInterface<TTreeFileFault> {};

// A file deep in a tree meets the same questions as one deleted alone.
TEST_P(TreeFileFaults, AnswerDecides) {
    const TTreeFileFault& c = GetParam();
    tree.Dir("t");
    tree.Dir("t/s");
    tree.File("t/a", "A");
    tree.File("t/s/b", "B");
    fs.faults.push_back({c.call, tree.Path("t/s/b"), c.error, 0, 1});
    ui.answers = {c.answer};
    // Result 1 means the whole tree went. Result 0 means only the path down to b is left, so t/a
    // is still deleted. For -1 only b's survival is checked.
    EXPECT_EQ(deleter.DeleteTree(tree.Path("t")), c.result);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0], std::string(c.question) + "|" + tree.Path("t/s/b"));
    EXPECT_EQ(tree.Exists("t/s/b"), c.bLeft);
    if (c.result == 1) {
        EXPECT_FALSE(tree.Exists("t"));
    } else if (c.result == 0) {
        EXPECT_EQ(Snapshot(tree.Root()),
                  (std::map<std::string, std::string>{{"t", "d"}, {"t/s", "d"}, {"t/s/b", "f:B"}}));
    }
}

// Traced: RetryAfterDenial retries the refused unlink with 'r'; the retry removes b and the whole
// tree goes, returning 1. SkipAfterDenial keeps b, t/s and t and returns 0.
INSTANTIATE_TEST_SUITE_P(
    Delete, TreeFileFaults,
    ::testing::Values(
        TTreeFileFault{"RetryAfterDenial", FsCall::Unlink, EACCES, 'r', "Access Denied", 1, false},
        TTreeFileFault{"SkipAfterDenial", FsCall::Unlink, EACCES, 's', "Access Denied", 0, true},
        TTreeFileFault{"EscAfterDenial", FsCall::Unlink, EACCES, 27, "Access Denied", -1, true},
        TTreeFileFault{"ReadOnlyOk", FsCall::WriteAccess, EACCES, 'y',
                       "File is Read Only, Delete anyway?", 1, false},
        TTreeFileFault{"ReadOnlySkipped", FsCall::WriteAccess, EACCES, 's',
                       "File is Read Only, Delete anyway?", 0, true}),
    [](const auto& info) { return std::string(info.param.title); });

// The filter picks names ending in ".o". t/s empties and goes with b.o, while a.c keeps t, and the
// result is 0 because t is left.
TEST_F(DeleteTest, FilterLeavesTheOtherFilesAndTheirDirectories) {
    tree.Dir("t");
    tree.Dir("t/s");
    tree.File("t/a.o", "1");
    tree.File("t/a.c", "2");
    tree.File("t/s/b.o", "3");
    const TDeleteFilter objects = [](const std::string&, const std::string& name,
                                     const struct stat&) {
        // The size check leaves ".o" itself unmatched and keeps compare's start position in range.
        return name.size() > 2 && name.compare(name.size() - 2, 2, ".o") == 0;
    };
    EXPECT_EQ(deleter.DeleteTree(tree.Path("t"), objects), 0);
    EXPECT_EQ(Snapshot(tree.Root()),
              (std::map<std::string, std::string>{{"t", "d"}, {"t/a.c", "f:2"}}));
}

// The scripted user cancels at the point cancelAt counts; of ten files six remain, so four were
// deleted before the call returned a negative result.
TEST_F(DeleteTest, EscStopsATreeDeleteAndKeepsTheRest) {
    tree.Dir("t");
    for (int i = 0; i < 10; ++i)
        tree.File("t/f" + std::to_string(i), "x");
    ui.cancelAt = 4;
    EXPECT_LT(deleter.DeleteTree(tree.Path("t")), 0);
    EXPECT_EQ(Snapshot(tree.Path("t")).size(), 6u);
}

TEST_F(DeleteTest, AnotherFileSystemMountedInsideIsNotEmptied) {
    tree.Dir("t");
    tree.Dir("t/mnt");
    tree.File("t/mnt/precious", "P");
    tree.File("t/a", "A");
    // Flipping the low bit of st_dev makes t/mnt look like a different device. The walk leaves it
    // whole, t/a still goes, and the 's' answer gives 0.
    fs.alterLstat = [this](const std::string& path, struct stat& st) {
        if (path == tree.Path("t/mnt")) st.st_dev ^= 1;
    };
    ui.answers = {'s'};
    EXPECT_EQ(deleter.DeleteTree(tree.Path("t")), 0);
    EXPECT_EQ(Snapshot(tree.Root()), (std::map<std::string, std::string>{
                                         {"t", "d"}, {"t/mnt", "d"}, {"t/mnt/precious", "f:P"}}));
}

// The read-only directory raises one question, and a 'y' for it lets the whole tree go with result
// 1.
TEST_F(DeleteTest, ReadOnlyDirectoryInATreeIsAskedAboutOnce) {
    tree.Dir("t");
    tree.File("t/a", "A");
    fs.faults.push_back({FsCall::WriteAccess, tree.Path("t"), EACCES, 0, 1});
    ui.answers = {'y'};
    EXPECT_EQ(deleter.DeleteTree(tree.Path("t")), 1);
    EXPECT_EQ(ui.asked,
              std::vector<std::string>{"Directory is Read Only, Delete anyway?|" + tree.Path("t")});
    EXPECT_FALSE(tree.Exists("t"));
}

} // namespace
