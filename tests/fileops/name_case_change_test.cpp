// Renaming to another case on disk: never replacing another file, the
// same-file route through a temporary name (a file system that ignores case
// is simulated), recursion and its switches, cancel.
#include "change_test_support.h"
#include "fileops/name_case_change.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace {

// Sorted so comparisons do not depend on listing order; the listing's result code is discarded.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    (void)RealFileChanges().ListDirectory(dir, names);
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers byte by byte. The cast to unsigned char keeps bytes above 127 valid input for
// std::tolower.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A directory that ignores case, as a FAT or case-folding file system does:
// a name reaches the entry whose name equals it ignoring case.
class CCaseInsensitiveFs : public CFaultyFs {
public:
    // Goes to the entry whose name matches ignoring case, so asking for the lowered name of an
    // upper-case file finds it.
    int Lstat(const std::string& p, struct stat& st) override {
        return RealFileChanges().Lstat(Resolve(p), st);
    }
    // The fault check runs first, on the target path. A target matching any entry ignoring case,
    // the source itself included, is refused with EEXIST. That refusal forces the changer through
    // a temporary name.
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        if (int e = Fault(FsCall::Rename, to)) return e;
        struct stat st;
        if (RealFileChanges().Lstat(Resolve(to), st) == 0) return EEXIST;
        return RealFileChanges().RenameNoReplace(Resolve(from), to);
    }

private:
    // Splits at the last slash and returns the directory joined with the first listed entry whose
    // lowered name equals the lowered name; with no match, the path comes back unchanged. Example:
    // dir/report.doc resolves to dir/Report.DOC when that file exists.
    static std::string Resolve(const std::string& path) {
        const size_t slash = path.rfind('/');
        const std::string dir = path.substr(0, slash);
        const std::string name = path.substr(slash + 1);
        for (const std::string& n : Names(dir))
            if (Lower(n) == Lower(name)) return dir + "/" + n;
        return path;
    }
};

// Lowers both name and extension; every other field keeps its TCaseSettings default.
TCaseSettings Lowering() {
    TCaseSettings s;
    s.name = CaseMode::Lower;
    s.extension = CaseMode::Lower;
    return s;
}

} // namespace

TEST(NameCaseChange, RenamesAndCountsEntries) {
    CTempDir dir;
    WriteFile(dir / "READ.ME", "1");
    CScriptedUi ui;
    CNameCaseChanger changer(RealFileChanges(), ui, Lowering());
    EXPECT_EQ(changer.Change(dir.Path(), "READ.ME"), 0);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"read.me"});
    EXPECT_EQ(ReadFile(dir / "read.me"), "1");
    // One entry was renamed, so Count reports 1.
    EXPECT_EQ(changer.Count(), 1);
}

TEST(NameCaseChange, NeverReplacesAnotherFileOfTheNewName) {
    CTempDir dir;
    WriteFile(dir / "NOTES.TXT", "upper");
    WriteFile(dir / "notes.txt", "lower");
    CScriptedUi ui;
    CNameCaseChanger changer(RealFileChanges(), ui, Lowering());
    // Both names are separate files, so lowering would replace notes.txt. The change fails with
    // EEXIST after one question and leaves both contents in place.
    EXPECT_EQ(changer.Change(dir.Path(), "NOTES.TXT"), EEXIST);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].code, EEXIST);
    EXPECT_EQ(ReadFile(dir / "NOTES.TXT"), "upper");
    EXPECT_EQ(ReadFile(dir / "notes.txt"), "lower");
    EXPECT_EQ(Names(dir.Path()).size(), 2u);
}

TEST(NameCaseChange, HardLinksOfOneFileKeepBothNames) {
    // The new name is the same file under a second name: the rename through
    // a temporary name cannot finish and is undone.
    CTempDir dir;
    WriteFile(dir / "DATA", "d");
    ASSERT_EQ(link((dir / "DATA").c_str(), (dir / "data").c_str()), 0);
    CScriptedUi ui;
    CNameCaseChanger changer(RealFileChanges(), ui, Lowering());
    EXPECT_EQ(changer.Change(dir.Path(), "DATA"), EEXIST);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"DATA", "data"}));
}

TEST(NameCaseChange, CaseInsensitiveFileSystemGoesThroughATemporaryName) {
    CTempDir dir;
    WriteFile(dir / "Report.DOC", "content");
    CCaseInsensitiveFs fs;
    CScriptedUi ui;
    CNameCaseChanger changer(fs, ui, Lowering());
    EXPECT_EQ(changer.Change(dir.Path(), "Report.DOC"), 0);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"report.doc"});
    EXPECT_EQ(ReadFile(dir / "report.doc"), "content");
    // No question is asked: on this file system the temporary-name route is a normal outcome, not
    // an error.
    EXPECT_TRUE(ui.asked.empty());
}

TEST(NameCaseChange, FailedLastStepPutsTheOldNameBack) {
    CTempDir dir;
    WriteFile(dir / "Report.DOC", "content");
    CCaseInsensitiveFs fs;
    // The injected EIO hits the rename onto report.doc, the last step of the route, so the file
    // must end under Report.DOC again.
    fs.Inject(FsCall::Rename, EIO, 1, dir / "report.doc");
    CScriptedUi ui; // Skip
    CNameCaseChanger changer(fs, ui, Lowering());
    EXPECT_EQ(changer.Change(dir.Path(), "Report.DOC"), EIO);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Report.DOC"});
    EXPECT_EQ(ReadFile(dir / "Report.DOC"), "content");
}

TEST(NameCaseChange, VanishedEntryIsReported) {
    CTempDir dir;
    CScriptedUi ui;
    CNameCaseChanger changer(RealFileChanges(), ui, Lowering());
    EXPECT_EQ(changer.Change(dir.Path(), "GONE"), ENOENT);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].code, ENOENT);
}

TEST(NameCaseChange, RecursionAndTheDirectoryAndFileSwitches) {
    // TOP/SUB/DEEP and TOP/SUB/X.C, TOP/A.TXT; the chosen entry is TOP.
    struct Case {
        bool recurse, directories, files;
        const char* top;
        std::vector<std::string> inTop, inSub;
    };
    // With recurse off, only TOP itself may change. With directories off, TOP, SUB and DEEP keep
    // upper case; with files off, A.TXT and X.C do. Sorting puts X.C before deep, since upper-case
    // letters sort before lower-case ones.
    const Case cases[] = {
        {false, true, true, "top", {"A.TXT", "SUB"}, {"DEEP", "X.C"}},
        {false, false, true, "TOP", {"A.TXT", "SUB"}, {"DEEP", "X.C"}},
        {true, true, true, "top", {"a.txt", "sub"}, {"deep", "x.c"}},
        {true, false, true, "TOP", {"SUB", "a.txt"}, {"DEEP", "x.c"}},
        {true, true, false, "top", {"A.TXT", "sub"}, {"X.C", "deep"}},
    };
    for (const Case& c : cases) {
        CTempDir dir;
        ASSERT_EQ(mkdir((dir / "TOP").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir / "TOP/SUB").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((dir / "TOP/SUB/DEEP").c_str(), 0755), 0);
        WriteFile(dir / "TOP/SUB/X.C", "x");
        WriteFile(dir / "TOP/A.TXT", "a");
        TCaseSettings s = Lowering();
        s.recurse = c.recurse;
        s.directories = c.directories;
        s.files = c.files;
        CScriptedUi ui;
        CNameCaseChanger changer(RealFileChanges(), ui, s);
        EXPECT_EQ(changer.Change(dir.Path(), "TOP"), 0);
        const std::string top = dir / c.top;
        // SUB may have been renamed, so its current name is taken from the expected listing of
        // TOP.
        const auto subName = std::find_if(c.inTop.begin(), c.inTop.end(),
                                          [](const std::string& n) { return Lower(n) == "sub"; });
        ASSERT_NE(subName, c.inTop.end());
        const std::string sub = top + "/" + *subName;
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{c.top});
        EXPECT_EQ(Names(top), c.inTop) << c.recurse << c.directories << c.files;
        EXPECT_EQ(Names(sub), c.inSub) << c.recurse << c.directories << c.files;
        EXPECT_TRUE(ui.asked.empty());
    }
}

TEST(NameCaseChange, RecursingReportsProgressAndStopsOnCancel) {
    CTempDir dir;
    ASSERT_EQ(mkdir((dir / "TOP").c_str(), 0755), 0);
    for (const char* n : {"A", "B", "C", "D"})
        WriteFile(dir / (std::string("TOP/") + n), n);
    TCaseSettings s = Lowering();
    s.recurse = true;
    CScriptedUi ui;
    ui.cancelAfterPolls = 2;
    std::vector<int64_t> counts;
    CNameCaseChanger changer(RealFileChanges(), ui, s);
    // Every report names the lowered top directory, so TOP is renamed before its entries are
    // visited.
    changer.SetProgress([&](const std::string& d, int64_t n) {
        EXPECT_EQ(d, dir / "top");
        counts.push_back(n);
    });
    // The cancel makes Change return a negative value, not 0 or an errno.
    EXPECT_LT(changer.Change(dir.Path(), "TOP"), 0);
    const std::vector<std::string> left = Names(dir / "top");
    // An entry counts as changed when it equals its own lowering.
    EXPECT_EQ(
        std::count_if(left.begin(), left.end(), [](const std::string& n) { return n == Lower(n); }),
        2)
        << "two entries were changed before Esc";
    ASSERT_FALSE(counts.empty());
    // Counts start at 1, after the first entry is done, not at 0.
    EXPECT_EQ(counts.front(), 1);
}
