// Replacing a text in one file, and what is on disk afterwards: the
// occurrences (adjacent ones, a replacement holding the search text, case,
// whole words, encodings), a file without the text untouched, permissions
// kept, links kept, a read-only file refused, and failures of every system
// call of the rewrite leaving the original intact with no temporary file.
#include "find/replace_in_file.h"

#include "find/multi_replace.h"
#include "find_fixture.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace {

using find_test::TTree;
using namespace std::string_literals;

// Only case and whole-word are set; every other option keeps its default.
TSearchOptions Options(bool caseSensitive, bool wholeWord = false) {
    TSearchOptions o;
    o.caseSensitive = caseSensitive;
    o.wholeWord = wholeWord;
    return o;
}

// Sorted entry names without . and ..; an unopenable directory gives an empty list. Used after
// each replace to show that no temporary file was left.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// lstat describes a link itself rather than its target; on failure the zero-initialised struct is
// returned.
struct stat Stat(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

TEST(ReplaceInFile, Table) {
    struct TCase {
        const char* name;
        std::string before;
        std::u32string text;
        std::u32string replacement;
        TSearchOptions options;
        int codePage;
        std::string after;
        int64_t count;
    } cases[] = {
        {"two in a row", "abab", U"ab", U"x", Options(true), 0, "xx", 2},
        {"the replacement holds the text", "a-a", U"a", U"aa", Options(true), 0, "aa-aa", 2},
        {"at both ends and longer", "cat in the cat", U"cat", U"tiger", Options(true), 0,
         "tiger in the tiger", 2},
        {"to nothing", "a1a2a", U"a", U"", Options(true), 0, "12", 3},
        {"case ignored", "Hello HELLO hello", U"hello", U"bye", Options(false), 0, "bye bye bye",
         3},
        {"case matters", "Hello hello", U"hello", U"bye", Options(true), 0, "Hello bye", 1},
        {"whole words", "cat concat cats cat", U"cat", U"dog", Options(true, true), 0,
         "dog concat cats dog", 2},
        {"utf-8 text", "na\xC3\xAFve na\xC3\xAFve", U"na\u00EFve", U"\u00E9t\u00E9", Options(true),
         0, "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 2},
        {"utf-16 with its mark", "\xFF\xFEh\0i\0 \0h\0i\0"s, U"hi", U"yo", Options(true), 0,
         "\xFF\xFEy\0o\0 \0y\0o\0"s, 2},
        {"code page translation", "\xE2\xE5\xF2 x", U"\u0432\u0435\u0442", U"\u0434\u0430",
         Options(true), 1251, "\xE4\xE0 x", 1},
        {"line ends kept", "a\r\nb\r\na", U"a", U"c", Options(true), 0, "c\r\nb\r\nc", 2},
    };
    // The "replacement holds the text" case shows the scan resumes after each replacement: "a-a"
    // with a to aa gives "aa-aa" and a count of 2. In the whole-word case concat and cats keep
    // their cat, which sits inside a word.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTree tree;
        tree.File("f", c.before);
        const CContentSearch search(c.text, c.codePage, c.options);
        const TReplaceResult r = ReplaceInFile(tree / "f", search, c.replacement);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.replaced, c.count);
        EXPECT_EQ(tree.Read("f"), c.after);
        // Only f may remain: any temporary file used for the rewrite must have been renamed over f
        // or removed.
        EXPECT_EQ(Names(tree.Root()), std::vector<std::string>{"f"});
    }
}

// 3 << 20 is 3145728 bytes; the extra occurrence at (1 << 20) - 1 covers bytes 1048575 to 1048577,
// across the 1 MiB mark, and no grid occurrence (500 + 997k) overlaps it.
TEST(ReplaceInFile, ALargeFileWithManyOccurrences) {
    // Several pieces of the search, one occurrence across a boundary.
    std::string before(3u << 20, '.');
    // at + 3 < size keeps each inserted "old" wholly inside the string.
    for (size_t at = 500; at + 3 < before.size(); at += 997)
        before.replace(at, 3, "old");
    before.replace((1u << 20) - 1, 3, "old");
    // The expected text and count come from a plain left-to-right scan over the same bytes,
    // independent of the code under test.
    std::string after;
    int64_t count = 0;
    for (size_t i = 0; i < before.size();) {
        if (before.compare(i, 3, "old") == 0) {
            after += "brand new";
            i += 3;
            ++count;
        } else {
            after += before[i++];
        }
    }
    TTree tree;
    tree.File("f", before);
    const TReplaceResult r =
        ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"brand new");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.replaced, count);
    // EXPECT_TRUE on == avoids printing two multi-megabyte strings on failure, which EXPECT_EQ
    // would do.
    EXPECT_TRUE(tree.Read("f") == after);
}

TEST(ReplaceInFile, AFileWithoutTheTextIsLeftAsItIs) {
    TTree tree;
    tree.File("f", "nothing to see");
    const struct stat before = Stat(tree / "f");
    const TReplaceResult r =
        ReplaceInFile(tree / "f", CContentSearch(U"xyz", 0, Options(true)), U"abc");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.replaced, 0);
    EXPECT_EQ(tree.Read("f"), "nothing to see");
    // A new file renamed over f would carry a different inode, so the same inode shows f was left
    // in place.
    EXPECT_EQ(Stat(tree / "f").st_ino, before.st_ino); // not even rewritten
}

TEST(ReplaceInFile, PermissionsAreKept) {
    // 02755 carries the setgid bit, and masking with 07777 keeps the special bits so their loss
    // would show.
    for (mode_t mode : {0600, 0640, 0755, 02755}) {
        SCOPED_TRACE(mode);
        TTree tree;
        tree.File("f", "old", mode);
        ASSERT_EQ(ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"new").error,
                  0);
        EXPECT_EQ(tree.Read("f"), "new");
        EXPECT_EQ(Stat(tree / "f").st_mode & 07777, mode);
    }
}

// lstat shows link is still a symlink, and the new text is read through target, so the rewrite
// went through the link instead of putting a regular file in its place.
TEST(ReplaceInFile, ALinkStaysALinkAndItsTargetChanges) {
    TTree tree;
    tree.File("target", "old text");
    tree.Link("link", "target");
    ASSERT_EQ(ReplaceInFile(tree / "link", CContentSearch(U"old", 0, Options(true)), U"new").error,
              0);
    EXPECT_TRUE(S_ISLNK(Stat(tree / "link").st_mode));
    EXPECT_EQ(tree.Read("target"), "new text");
}

// Records how the rewrite opens files.
class CRecordingCalls : public IFileCalls {
public:
    // Records every flags value passed to Open, then lets the base IFileCalls::Open perform it.
    int Open(const char* path, int flags, mode_t mode) override {
        flags_.push_back(flags);
        return IFileCalls::Open(path, flags, mode);
    }
    std::vector<int> flags_;
};

// For a lone file and for a file with a second hard link, every open must carry O_EXCL or be an
// O_TMPFILE open, and none may truncate, so nothing already at a temporary name is reused or
// emptied.
TEST(ReplaceInFile, TemporaryFilesAreCreatedAfreshNeverOpenedOverSomethingThere) {
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked);
        TTree tree;
        tree.File("f", "old");
        if (hardLinked) {
            ASSERT_EQ(link((tree / "f").c_str(), (tree / "g").c_str()), 0);
        }
        CRecordingCalls calls;
        ASSERT_EQ(
            ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"new", &calls)
                .error,
            0);
        EXPECT_EQ(tree.Read("f"), "new");
        ASSERT_FALSE(calls.flags_.empty());
        for (const int flags : calls.flags_) {
            // O_TMPFILE is compared whole because its value includes the O_DIRECTORY bit; a plain
            // & test would also accept an ordinary directory open.
            EXPECT_TRUE((flags & O_EXCL) || (flags & O_TMPFILE) == O_TMPFILE) << flags;
            EXPECT_FALSE(flags & O_TRUNC) << flags;
        }
    }
}

// With a second name on the file, the inode, link count and mode must stay, so the new text shows
// through "other name" too; the failure table below calls this writing in place.
TEST(ReplaceInFile, HardLinksStayOneFile) {
    TTree tree;
    tree.File("f", "old and old", 0640);
    ASSERT_EQ(link((tree / "f").c_str(), (tree / "other name").c_str()), 0);
    const struct stat before = Stat(tree / "f");
    const TReplaceResult r =
        ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"brand new");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.replaced, 2);
    EXPECT_EQ(tree.Read("other name"), "brand new and brand new");
    const struct stat after = Stat(tree / "f");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(tree.Root()), (std::vector<std::string>{"f", "other name"}));
    // Shorter: the end is cut.
    ASSERT_EQ(ReplaceInFile(tree / "f", CContentSearch(U"brand new", 0, Options(true)), U"x").error,
              0);
    // From 23 bytes to 7: both names read "x and x", so nothing of the longer text is left past
    // the new end.
    EXPECT_EQ(tree.Read("other name"), "x and x");
}

TEST(ReplaceInFile, AnotherUsersFileKeepsItsOwner) {
    // A file of root's that anybody may write, replaced by nobody: a new
    // file would belong to nobody. In a directory nobody may not write, no
    // new file could be made there at all.
    for (const mode_t directory : {0777, 0755}) {
        SCOPED_TRACE(directory);
        TTree tree;
        tree.File("f", "old", 0666);
        ASSERT_EQ(chown((tree / "f").c_str(), 0, 0), 0);
        // Under both directory modes the file must end up owned by root with mode 0666 and no
        // extra names; a file newly made by nobody would belong to nobody, so this holds only if
        // nobody's write goes into the existing file.
        ASSERT_EQ(chmod(tree.Root().c_str(), directory), 0);
        // The child's exit status is ReplaceInFile's error code, so 0 means success and -1 from
        // RunAsNobody means the child did not run or died.
        const int rc = find_test::RunAsNobody([&tree] {
            return ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"new")
                .error;
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(tree.Read("f"), "new");
        EXPECT_EQ(Stat(tree / "f").st_uid, 0u);
        EXPECT_EQ(Stat(tree / "f").st_mode & 07777, 0666u);
        EXPECT_EQ(Names(tree.Root()), std::vector<std::string>{"f"});
    }
}

// Mode 0444 and owned by nobody, in a directory nobody owns: a new file could be created there,
// yet the rewrite must refuse with EACCES and leave content, mode and the directory listing
// unchanged.
TEST(ReplaceInFile, AFileTheUserMayNotWriteIsReportedNotReplaced) {
    TTree tree;
    tree.File("f", "old", 0444);
    ASSERT_EQ(chown((tree / "f").c_str(), find_test::kNobody, find_test::kNobody), 0);
    ASSERT_EQ(chown(tree.Root().c_str(), find_test::kNobody, find_test::kNobody), 0);
    const int rc = find_test::RunAsNobody([&tree] {
        const TReplaceResult r =
            ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"new");
        return r.error == EACCES ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(tree.Read("f"), "old");
    EXPECT_EQ(Stat(tree / "f").st_mode & 07777, 0444u);
    EXPECT_EQ(Names(tree.Root()), std::vector<std::string>{"f"});
}

// 0200 allows only the owner, root here, to write and nobody to read; run as nobody the file
// cannot be opened at all, and the error must be EACCES.
TEST(ReplaceInFile, AnUnreadableFileIsReported) {
    TTree tree;
    tree.File("f", "old", 0200);
    const int rc = find_test::RunAsNobody([&tree] {
        return ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"new").error ==
                       EACCES
                   ? 0
                   : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(tree.Read("f"), "old");
}

// System calls of the rewrite that fail at a chosen point.
class CFailingCalls : public IFileCalls {
public:
    // One value picks the single call that fails; every other call passes through to the base
    // calls.
    enum class At { Open, Write, Fsync, Close, Rename };
    // writeAfter matters only for At::Write: that many bytes in total are written successfully
    // before writes start failing.
    CFailingCalls(At at, int error, size_t writeAfter = 0)
        : m_at(at), m_error(error), m_writeAfter(writeAfter) {}
    int Open(const char* path, int flags, mode_t mode) override {
        if (m_at == At::Open) return Fail<int>();
        return IFileCalls::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t count) override {
        if (m_at == At::Write) {
            if (m_written >= m_writeAfter) return Fail<ssize_t>();
            // Trims a write so the running total stops exactly at writeAfter: with 100000 allowed
            // and 70000 written, a 50000-byte write becomes 30000 and the next call fails.
            count = std::min(count, m_writeAfter - m_written); // a short write first
            m_written += count;
        }
        return IFileCalls::Write(fd, data, count);
    }
    int Fsync(int fd) override {
        if (m_at == At::Fsync) return Fail<int>();
        return IFileCalls::Fsync(fd);
    }
    int Close(int fd) override {
        // The descriptor is really closed before the error is reported, so the failure concerns a
        // close that took effect.
        const int rc = IFileCalls::Close(fd);
        if (m_at == At::Close) return Fail<int>();
        return rc;
    }
    int Rename(const char* from, const char* to) override {
        if (m_at == At::Rename) return Fail<int>();
        return IFileCalls::Rename(from, to);
    }

private:
    // Sets errno to the chosen error and returns -1, the failure convention of the calls being
    // replaced.
    template <class T> T Fail() {
        errno = m_error;
        return -1;
    }
    At m_at;
    int m_error;
    size_t m_writeAfter;
    size_t m_written = 0;
};

// About 20000 lines of text, large enough that writeAfter values such as 5 and 100000 stop a write
// partway through the file.
TEST(ReplaceInFile, EveryFailureLeavesTheOriginalAndNoTemporaryFile) {
    using At = CFailingCalls::At;
    std::string content;
    for (int i = 0; i < 20000; ++i)
        content += "line " + std::to_string(i) + " with old words\n";
    const size_t size = content.size();
    struct {
        const char* name;
        At at;
        int error;
        size_t writeAfter;
        bool inPlaceToo; // the call is made when the file is written in place
    } cases[] = {
        {"no space at once", At::Write, ENOSPC, 0, true},
        {"no space after some bytes", At::Write, ENOSPC, 100000, true},
        {"i/o error writing", At::Write, EIO, 5, true},
        // In place: the new version and the copy are written, then the
        // original itself fails halfway.
        {"no space halfway over the original", At::Write, ENOSPC, 2 * size + 100000, true},
        {"i/o error halfway over the original", At::Write, EIO, 2 * size + 7, true},
        {"creating the temporary file refused", At::Open, EACCES, 0, true},
        {"fsync fails", At::Fsync, EIO, 0, true},
        {"close fails", At::Close, EIO, 0, false},
        {"rename fails", At::Rename, EXDEV, 0, false},
    };
    // Cases whose call is not made in place are skipped for the hard-linked file; cases whose
    // writeAfter exceeds size are skipped for the lone file, whose rewrite writes about size bytes
    // and would never reach that count.
    for (const bool hardLinked : {false, true}) {
        for (const auto& c : cases) {
            if (hardLinked && !c.inPlaceToo) continue;
            if (!hardLinked && c.writeAfter > size) continue;
            SCOPED_TRACE(std::string(c.name) + (hardLinked ? ", hard-linked" : ""));
            TTree tree;
            tree.File("f", content, 0640);
            std::vector<std::string> names{"f"};
            if (hardLinked) {
                ASSERT_EQ(link((tree / "f").c_str(), (tree / "g").c_str()), 0);
                names.push_back("g");
            }
            CFailingCalls calls(c.at, c.error, c.writeAfter);
            const TReplaceResult r =
                ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"new", &calls);
            // Each case must report the injected error and leave f byte for byte as it was, with
            // mode 0640, its link count and no stray names.
            EXPECT_EQ(r.error, c.error);
            EXPECT_TRUE(tree.Read("f") == content);
            EXPECT_EQ(Stat(tree / "f").st_mode & 07777, 0640u);
            EXPECT_EQ(Stat(tree / "f").st_nlink, hardLinked ? 2u : 1u);
            EXPECT_EQ(Names(tree.Root()), names);
        }
    }
}

// Calls that let something else happen to the file while its new version
// is being written (at the flush to the disk).
class CMeanwhileCalls : public IFileCalls {
public:
    // The action runs only once, at the first Fsync: std::exchange clears it before the call, so
    // later Fsync calls pass straight through.
    explicit CMeanwhileCalls(std::function<void()> meanwhile) : m_meanwhile(std::move(meanwhile)) {}
    int Fsync(int fd) override {
        if (m_meanwhile) std::exchange(m_meanwhile, nullptr)();
        return IFileCalls::Fsync(fd);
    }

private:
    std::function<void()> m_meanwhile;
};

// Whatever happens to f between reading it and committing the new version, the result must be
// kFileChangedMeanwhile, with f left as the interference made it.
TEST(ReplaceInFile, AFileChangedOrRemovedMeanwhileIsNotReplaced) {
    struct {
        const char* name;
        std::function<void(const TTree&)> meanwhile;
        std::vector<std::string> after; // names in the directory
        const char* content;            // of "f" when it is there
    } cases[] = {
        {"appended to",
         [](const TTree& t) { std::ofstream(t / "f", std::ios::app) << " more"; },
         {"f"},
         "old text more"},
        {"written over, same size",
         [](const TTree& t) { std::ofstream(t / "f", std::ios::in | std::ios::out) << "OLD"; },
         {"f"},
         "OLD text"},
        {"removed", [](const TTree& t) { unlink((t / "f").c_str()); }, {}, nullptr},
        {"replaced by another file",
         [](const TTree& t) {
             // f becomes a different file with other content; the expected text is that content,
             // so the new version must not be renamed over it.
             t.File("other", "someone else's");
             rename((t / "other").c_str(), (t / "f").c_str());
         },
         {"f"},
         "someone else's"},
    };
    for (const bool hardLinked : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (hardLinked ? ", hard-linked" : ""));
            TTree tree;
            tree.File("f", "old text");
            // The case's expected names, plus g when hard-linked, which the interference never
            // touches.
            std::vector<std::string> names = c.after;
            if (hardLinked) {
                ASSERT_EQ(link((tree / "f").c_str(), (tree / "g").c_str()), 0);
                names.push_back("g");
            }
            // c and tree are captured by reference; the lambda runs inside ReplaceInFile while
            // both are still alive.
            CMeanwhileCalls calls([&] { c.meanwhile(tree); });
            const TReplaceResult r =
                ReplaceInFile(tree / "f", CContentSearch(U"old", 0, Options(true)), U"new", &calls);
            EXPECT_EQ(r.error, kFileChangedMeanwhile);
            EXPECT_EQ(Names(tree.Root()), names);
            if (c.content) {
                EXPECT_EQ(tree.Read("f"), c.content);
            }
        }
    }
}

// File 2 does not exist: 1 is replaced, 2 fails with ENOENT and stops the run, so 3 keeps its
// text.
TEST(ReplaceInResults, StopsAtTheFirstFileThatFails) {
    TTree tree;
    tree.File("1", "old old");
    tree.File("3", "old");
    FFEntryStore store;
    for (const char* name : {"1", "2", "3"}) {
        EntryPtr fields(NewEntry(L"x"));
        store.Add(MakeFoundItem(tree / name, *fields));
    }
    store.TakeNew();
    TFindRequest search;
    search.text = U"old";
    search.caseSensitive = true;
    std::vector<std::string> told;
    // The callback is told each file as it is attempted, including the failing 2, so told holds 1
    // and 2 but not 3.
    const TMultiReplaceTotals totals = ReplaceInResults(
        store, search, U"new",
        [&told](const Westring& name) { told.push_back(name.ToUtf8().Text()); }, {});
    // Only the file that succeeded counts: two occurrences, both in 1; failedName names the file
    // that stopped the run.
    EXPECT_EQ(totals.occurrences, 2);
    EXPECT_EQ(totals.files, 1);
    EXPECT_EQ(totals.error, ENOENT);
    EXPECT_EQ(std::string(totals.failedName.ToUtf8().Text()), tree / "2");
    EXPECT_EQ(told, (std::vector<std::string>{tree / "1", tree / "2"}));
    EXPECT_EQ(tree.Read("1"), "new new");
    EXPECT_EQ(tree.Read("3"), "old");
}

} // namespace
