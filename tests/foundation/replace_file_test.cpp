// Rewriting a file through a temporary file: new and existing files, kept
// permissions, owner and links, the fixed temporary name, and what is on disk
// after every failure (no space, I/O errors, a failed rename, permission
// denied, the file or its directory vanishing): the original as it was and
// no temporary file left behind.
#include "foundation/replace_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets only the three fields the tests vary; every other TReplaceOptions member keeps its default.
TReplaceOptions With(mode_t newFileMode, const char* tempName = "", IFileCalls* calls = nullptr) {
    TReplaceOptions options;
    options.newFileMode = newFileMode;
    options.tempName = tempName;
    options.calls = calls;
    return options;
}

// Uses lstat, so for a symlink it reports the link's own mode. Masking with 07777 keeps the
// permission, setuid, setgid and sticky bits and drops the file-type bits.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A file that did not exist is expected to carry newFileMode as given. The listing shows that the
// temporary file did not outlive the call.
TEST(ReplaceFile, NewFileGetsTheContentAndTheNewFileMode) {
    TTempDir dir;
    ASSERT_EQ(ReplaceFileContents((dir / "new.txt").c_str(), "hello\n", With(0640)), 0);
    EXPECT_EQ(dir.Read("new.txt"), "hello\n");
    EXPECT_EQ(ModeOf(dir / "new.txt"), 0640u);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"new.txt"}) << "no temporary file left";
}

TEST(ReplaceFile, ExistingFileKeepsModeAndOwner) {
    TTempDir dir;
    const std::string path = dir.Write("script", "old", 0751);
    // Only root may chown. Handing the file to another uid and gid first means the owner check
    // would catch a replacement that ends up owned by root.
    if (geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(ReplaceFileContents(path.c_str(), "new content"), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(dir.Read("script"), "new content");
    EXPECT_EQ(after.st_mode & 07777, 0751u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A changed inode shows the content was not rewritten in place, so the mode, uid and gid
    // checked above had to be carried over to the new file.
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file took the old one's place";
}

// A symlink already sitting at the fixed temporary name must be replaced, not written through.
// "elsewhere" keeps its content, and the link itself is gone once the rename is done.
TEST(ReplaceFile, FixedTemporaryNameReplacesALeftoverWithoutFollowingIt) {
    TTempDir dir;
    dir.Write("ox.ini", "old");
    dir.Write("elsewhere", "must stay");
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "ox.!!!").c_str()), 0);
    ASSERT_EQ(ReplaceFileContents((dir / "ox.ini").c_str(), "new", With(0600, "ox.!!!")), 0);
    EXPECT_EQ(dir.Read("ox.ini"), "new");
    EXPECT_EQ(dir.Read("elsewhere"), "must stay");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"elsewhere", "ox.ini"}));
}

// Writing through a symlink replaces the file it points to. The link stays a link, the target
// keeps its 0604 mode, and "real" holds nothing but the target afterwards.
TEST(ReplaceFile, ALinkStaysALinkAndItsTargetIsRewritten) {
    TTempDir dir;
    dir.Write("real/ox.ini", "old", 0604);
    ASSERT_EQ(::symlink("real/ox.ini", (dir / "link.ini").c_str()), 0);
    ASSERT_EQ(ReplaceFileContents((dir / "link.ini").c_str(), "through the link"), 0);
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.Read("real/ox.ini"), "through the link");
    EXPECT_EQ(ModeOf(dir / "real/ox.ini"), 0604u);
    EXPECT_EQ(dir.List("real"), std::vector<std::string>{"ox.ini"});
}

// CReplaceFile splits the work into Open, any number of Write calls and Commit. The 20000 lines
// make roughly 200 KB, so the content is streamed rather than handed over at once.
TEST(ReplaceFile, StreamWritesLargeContentInPieces) {
    TTempDir dir;
    std::string expected;
    CReplaceFile out;
    ASSERT_EQ(out.Open((dir / "big").c_str()), 0);
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        expected += line;
        ASSERT_EQ(out.Write(line), 0);
    }
    EXPECT_EQ(dir.List().size(), 1u) << "only the temporary file exists before the commit";
    // Only Commit makes "big" appear, holding every streamed line in order.
    ASSERT_EQ(out.Commit(), 0);
    EXPECT_EQ(dir.Read("big"), expected);
}

// Calls that fail in a chosen way at a chosen moment.
class CFaultyCalls : public IFileCalls {
public:
    // Selects the one kind of call that fails. Every other kind goes straight to the base
    // IFileCalls implementation.
    enum class Where { Write, Fsync, Close, Rename, Open };
    // after is how many calls of the chosen kind succeed before the first failure, so 0 fails the
    // very first one.
    CFaultyCalls(Where where, int error, int after = 0)
        : m_where(where), m_error(error), m_after(after) {}

    int Open(const char* path, int flags, mode_t mode) override {
        return Hit(Where::Open) ? -1 : IFileCalls::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t count) override {
        return Hit(Where::Write) ? -1 : IFileCalls::Write(fd, data, count);
    }
    int Fsync(int fd) override { return Hit(Where::Fsync) ? -1 : IFileCalls::Fsync(fd); }
    int Close(int fd) override {
        // The real close runs before the injected failure is decided, so a reported close error
        // still leaves no descriptor open.
        const int rc = IFileCalls::Close(fd); // the descriptor goes either way
        return Hit(Where::Close) ? -1 : rc;
    }
    int Rename(const char* from, const char* to) override {
        return Hit(Where::Rename) ? -1 : IFileCalls::Rename(from, to);
    }

private:
    bool Hit(Where where) {
        // The counter only counts calls of the chosen kind and keeps falling below zero, so once
        // one call fails every later call of that kind fails too. With after 16, calls 1 to 16
        // pass and call 17 fails. errno gets the chosen error, so the caller sees it as a
        // system-call failure.
        if (where != m_where || m_after-- > 0) return false;
        errno = m_error;
        return true;
    }
    Where m_where;
    int m_error;
    int m_after;
};

// For each injected fault, ReplaceFileContents must return the injected errno. The original must
// keep its content and its 0640 mode, with nothing left beside it.
TEST(ReplaceFile, EveryFailureLeavesTheOriginalAndNoTemporaryFile) {
    using W = CFaultyCalls::Where;
    struct TCase {
        const char* what;
        W where;
        int error;
        int after;
    } const cases[] = {
        {"no space at once", W::Write, ENOSPC, 0},
        {"no space after a megabyte", W::Write, ENOSPC, 16},
        {"I/O error writing", W::Write, EIO, 3},
        {"I/O error at fsync", W::Fsync, EIO, 0},
        {"quota at close", W::Close, EDQUOT, 0},
        {"rename refused", W::Rename, EXDEV, 0},
        {"cannot create", W::Open, EACCES, 0},
    };
    // 3 MiB of content; the cases with a count of 3 or 16 rely on the content needing more write
    // calls than that.
    const std::string content(3 << 20, 'x');
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const std::string path = dir.Write("file", "original", 0640);
        CFaultyCalls calls(c.where, c.error, c.after);
        EXPECT_EQ(ReplaceFileContents(path.c_str(), content, With(0600, "", &calls)), c.error);
        EXPECT_EQ(dir.Read("file"), "original");
        EXPECT_EQ(ModeOf(path), 0640u);
        EXPECT_EQ(dir.List(), std::vector<std::string>{"file"});
    }
}

// A writer callback's nonzero result becomes the call's result and discards what was written. A
// CReplaceFile destroyed without Commit likewise leaves the original untouched.
TEST(ReplaceFile, AWriterThatFailsOrAnUncommittedStreamChangesNothing) {
    TTempDir dir;
    const std::string path = dir.Write("file", "original");
    EXPECT_EQ(ReplaceFile(path.c_str(),
                          [](CReplaceFile& out) {
                              (void)out.Write("partial");
                              return EILSEQ;
                          }),
              EILSEQ);
    {
        CReplaceFile out;
        ASSERT_EQ(out.Open(path.c_str()), 0);
        ASSERT_EQ(out.Write("never committed"), 0);
    }
    EXPECT_EQ(dir.Read("file"), "original");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"file"});
}

TEST(ReplaceFile, PermissionDeniedLeavesTheOriginal) {
    TTempDir dir;
    const std::string path = dir.Write("file", "original", 0666);
    ::chmod(dir.Path().c_str(), 0755); // others may read, not create
    // With the directory at 0755, the lambda run through RunAsNobody is expected to get EACCES,
    // and the original must be left as it was.
    const int rc = RunAsNobody([&] { return ReplaceFileContents(path.c_str(), "new"); });
    EXPECT_EQ(rc, EACCES);
    EXPECT_EQ(dir.Read("file"), "original");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"file"});
}

TEST(ReplaceFile, TheFileOrItsDirectoryVanishingMeanwhile) {
    TTempDir dir;
    const std::string path = dir.Write("file", "original");
    // The original removed while the new content is written: the new one
    // still arrives.
    EXPECT_EQ(ReplaceFile(path.c_str(),
                          [&](CReplaceFile& out) {
                              ::unlink(path.c_str());
                              return out.Write("new");
                          }),
              0);
    EXPECT_EQ(dir.Read("file"), "new");
    // The whole directory removed: the rename fails, nothing reappears.
    const std::string sub = dir.Write("sub/file", "original");
    // rmdir only succeeds on an empty directory, so every entry is unlinked first, whatever the
    // temporary file is called. The final rename then has no directory to land in and the call
    // returns ENOENT.
    EXPECT_EQ(ReplaceFile(sub.c_str(),
                          [&](CReplaceFile& out) {
                              for (const std::string& name : dir.List("sub"))
                                  ::unlink((dir / ("sub/" + name)).c_str());
                              ::rmdir((dir / "sub").c_str());
                              return out.Write("new");
                          }),
              ENOENT);
    // After the failed rename, "sub" must not reappear.
    EXPECT_FALSE(dir.Exists("sub"));
}

} // namespace
