// Saving through a new file and a rename: permissions, links and hard
// links are kept, and no failure (a full disk, an I/O error, a directory
// the user may not write) ever leaves the old file damaged.
#include "editor/file_rewrite.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Keeps the permission bits only, special bits included. A failed stat gives 0, so a missing file
// fails every mode check the tests make.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A changed inode shows that a new file took the name, rather than the old file being rewritten; 0
// when stat fails.
ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// System calls that fail as told: writes after `space` bytes with
// writeError (ENOSPC unless told), fsync with EIO, rename with EXDEV.
class TFaultyCalls : public IRewriteCalls {
public:
    long space = -1; // bytes that fit; -1: no limit
    int writeError = ENOSPC;
    bool failSync = false;
    bool failRename = false;
    // Bytes that the real calls have accepted, counted over Write and WriteAt together against
    // space.
    long written = 0;

    // Both write calls share one budget, so a save that mixes them still meets the same limit.
    ssize_t Write(int fd, const void* data, size_t count) override {
        return Limit(count, [&](size_t n) { return IRewriteCalls::Write(fd, data, n); });
    }
    ssize_t WriteAt(int fd, const void* data, size_t count, off_t offset) override {
        return Limit(count, [&](size_t n) { return IRewriteCalls::WriteAt(fd, data, n, offset); });
    }
    int Fsync(int fd) override {
        if (failSync) {
            errno = EIO;
            return -1;
        }
        return IRewriteCalls::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (failRename) {
            errno = EXDEV;
            return -1;
        }
        return IRewriteCalls::Rename(from, to);
    }

private:
    // Once the budget is spent, the call fails with writeError. Before that, the count is cut to
    // what is left, so with space 10 a 41-byte write puts 10 bytes and the next call fails.
    template <class F> ssize_t Limit(size_t count, F write) {
        if (space >= 0 && written >= space) {
            errno = writeError;
            return -1;
        }
        // space exceeds written here, so the difference is positive and the cast cannot wrap.
        if (space >= 0) count = std::min(count, static_cast<size_t>(space - written));
        const ssize_t n = write(count);
        // Only bytes actually written are counted; a failed or zero-byte call leaves the total as
        // it was.
        if (n > 0) written += n;
        return n;
    }
};

const std::string kOld = "the old content\n";
// kNew is 41 bytes against kOld's 16, so a save in place has to grow the file.
const std::string kNew = "the new content, longer than the old one\n";

TEST(FileRewrite, ReplacesTheFileAndKeepsItsPermissions) {
    TEditorTempDir dir;
    const std::string path = dir.Write("f.txt", kOld, 0640);
    const ino_t before = InodeOf(path);
    // With no calls object, RewriteFile uses the real system calls.
    const TRewriteResult r = RewriteFile(path, kNew);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.way, RewriteWay::Renamed);
    EXPECT_EQ(ReadWhole(path), kNew);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_NE(InodeOf(path), before) << "a new file took the old one's place";
    EXPECT_EQ(DirectoryListing(dir.Path()), "f.txt") << "no temporary file is left";
}

TEST(FileRewrite, ANewFileGetsTheUsualPermissions) {
    TEditorTempDir dir;
    const std::string path = dir.Path() + "/new.txt";
    // umask 027 clears group write and every permission for others from 0666, which leaves 0640.
    const mode_t old = umask(027);
    const TRewriteResult r = RewriteFile(path, kNew);
    umask(old);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.way, RewriteWay::Created);
    EXPECT_EQ(ReadWhole(path), kNew);
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST(FileRewrite, ThroughALinkTheTargetIsReplacedAndTheLinkStays) {
    TEditorTempDir dir;
    const std::string target = dir.Write("target.txt", kOld, 0600);
    const std::string link = dir.Path() + "/link.txt";
    // The link's target is relative to the link's directory, and r.target reports the resolved
    // path that was written.
    ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
    const TRewriteResult r = RewriteFile(link, kNew);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.target, target);
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadWhole(target), kNew);
    EXPECT_EQ(ModeOf(target), 0600u);
}

TEST(FileRewrite, AFileWithHardLinksIsWrittenInPlace) {
    TEditorTempDir dir;
    const std::string path = dir.Write("a.txt", kNew);
    const std::string other = dir.Path() + "/b.txt";
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    // Hard links share one inode, and a rename would split the two names apart. Writing in place
    // has to both shrink the file and grow it.
    for (const std::string& content : {kOld, kNew}) { // shorter, then longer
        const TRewriteResult r = RewriteFile(path, content);
        ASSERT_EQ(r.error, 0);
        EXPECT_EQ(r.way, RewriteWay::InPlace);
        EXPECT_EQ(ReadWhole(other), content) << "both names still show one file";
    }
}

// One failure to inject, the errno RewriteFile must return for it, and whether a hard link forces
// the in-place way.
struct TFault {
    const char* name;
    long space;
    bool failSync;
    bool failRename;
    bool hardLinked;
    int error;
    int writeError = ENOSPC;
};

// A limit of 10 bytes falls inside the 41-byte kNew, so those faults hit after part of the new
// content is written. The rename fault applies only where no hard link exists.
const TFault kFaults[] = {
    {"disk full at once", 0, false, false, false, ENOSPC},
    {"disk full half way", 10, false, false, false, ENOSPC},
    {"i/o error half way", 10, false, false, false, EIO, EIO},
    {"i/o error on flush", -1, true, false, false, EIO},
    {"rename refused", -1, false, true, false, EXDEV},
    {"in place, disk full beyond the old size", static_cast<long>(2), false, false, true, ENOSPC},
    {"in place, flush fails", -1, true, false, true, EIO},
    {"in place, i/o error beyond the old size", 20, false, false, true, EIO, EIO},
};

class RewriteFault : public ::testing::TestWithParam<TFault> {};

TEST_P(RewriteFault, LeavesTheOldFileAsItWas) {
    const TFault& f = GetParam();
    TEditorTempDir dir;
    const std::string path = dir.Write("f.txt", kOld, 0644);
    if (f.hardLinked) {
        ASSERT_EQ(link(path.c_str(), (dir.Path() + "/g.txt").c_str()), 0);
    }
    TFaultyCalls calls;
    calls.space = f.space;
    calls.writeError = f.writeError;
    calls.failSync = f.failSync;
    calls.failRename = f.failRename;
    // Whatever failed, the old name must still read kOld with mode 0644, and the listing shows no
    // leftover temporary file.
    const TRewriteResult r = RewriteFile(path, kNew, &calls);
    EXPECT_EQ(r.error, f.error);
    EXPECT_EQ(ReadWhole(path), kOld);
    EXPECT_EQ(ModeOf(path), 0644u);
    EXPECT_EQ(DirectoryListing(dir.Path()), f.hardLinked ? "f.txt g.txt" : "f.txt");
}

INSTANTIATE_TEST_SUITE_P(Faults, RewriteFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<TFault>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Large texts are saved in pieces as they are encoded: the file gets all of
// them in order, either way; a fault between pieces, or an error of the
// writer itself, leaves the old file and nothing else.
TEST(FileRewrite, ContentInPiecesIsWrittenWholeOrNotAtAll) {
    // The pieces are 600000, 600001 and 5 bytes long. Together the first two pass full.space of
    // 1000000, so the disk fills partway through the second.
    const std::string pieces[] = {std::string(600000, 'a'), std::string(600000, 'b') + "\n",
                                  std::string(5, 'c')};
    const std::string whole = pieces[0] + pieces[1] + pieces[2];
    // writer(n) returns ENOMEM in place of writing piece n, or the first error the write callback
    // reports; -1 writes all three pieces.
    auto writer = [&](int failAfter) {
        return [&pieces, failAfter](const TWritePiece& write) {
            for (int i = 0; i < 3; ++i) {
                if (i == failAfter) return ENOMEM;
                if (const int err = write(pieces[i])) return err;
            }
            return 0;
        };
    };
    for (bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "in place" : "renamed");
        TEditorTempDir dir;
        const std::string path = dir.Write("f.txt", kOld, 0644);
        if (hardLinked) {
            ASSERT_EQ(link(path.c_str(), (dir.Path() + "/g.txt").c_str()), 0);
        }
        const std::string listing = hardLinked ? "f.txt g.txt" : "f.txt";

        TFaultyCalls full;
        full.space = 1000000; // the disk fills during the second piece
        EXPECT_EQ(RewriteFile(path, writer(-1), &full).error, ENOSPC);
        EXPECT_EQ(ReadWhole(path), kOld);
        EXPECT_EQ(DirectoryListing(dir.Path()), listing);

        // Failing before the third piece means two pieces have already been handed over, yet the
        // old file must stay as it was.
        EXPECT_EQ(RewriteFile(path, writer(2)).error, ENOMEM);
        EXPECT_EQ(ReadWhole(path), kOld);
        EXPECT_EQ(DirectoryListing(dir.Path()), listing);

        const TRewriteResult r = RewriteFile(path, writer(-1));
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.way, hardLinked ? RewriteWay::InPlace : RewriteWay::Renamed);
        EXPECT_EQ(ReadWhole(path), whole);
        EXPECT_EQ(ModeOf(path), 0644u);
        EXPECT_EQ(DirectoryListing(dir.Path()), listing);
    }
}

TEST(FileRewrite, InADirectoryTheUserMayNotWriteTheFileIsWrittenInPlace) {
    TEditorTempDir dir;
    const std::string sub = dir.Path() + "/ro";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0); // root's: nobody may not write it
    // Mode 0666 lets the unprivileged user write the file but not its directory, so only the
    // in-place way is left. With 0644, neither way is possible and EACCES is expected.
    const std::string writable = dir.Write("ro/open.txt", kOld, 0666);
    const std::string locked = dir.Write("ro/locked.txt", kOld, 0644);
    // The body runs as an unprivileged user. Its return code tells which check failed: 1 for the
    // writable file, 2 for the locked one.
    const int status = RunAsNobody([&] {
        const TRewriteResult a = RewriteFile(writable, kNew);
        if (a.error != 0 || a.way != RewriteWay::InPlace) return 1;
        const TRewriteResult b = RewriteFile(locked, kNew);
        return b.error == EACCES ? 0 : 2;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadWhole(writable), kNew);
    EXPECT_EQ(ReadWhole(locked), kOld);
    EXPECT_EQ(DirectoryListing(sub), "locked.txt open.txt");
}

TEST(FileRewrite, ANameOfTheLongestLengthIsSaved) {
    TEditorTempDir dir;
    // The longest name many Linux file systems allow is 255 bytes. The save still goes by rename,
    // so the temporary file needs a name that fits within the same limit.
    const std::string path = dir.Write(std::string(255, 'n'), kOld);
    const TRewriteResult r = RewriteFile(path, kNew);
    ASSERT_EQ(r.error, 0) << "the new file's name must fit as well";
    EXPECT_EQ(r.way, RewriteWay::Renamed);
    EXPECT_EQ(ReadWhole(path), kNew);
    EXPECT_EQ(DirectoryListing(dir.Path()), std::string(255, 'n'));
}

TEST(FileRewrite, AReadOnlyDirectoryWithAFullDiskKeepsTheFile) {
    TEditorTempDir dir;
    const std::string sub = dir.Path() + "/ro";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    const std::string path = dir.Write("ro/open.txt", kOld, 0666);
    const int status = RunAsNobody([&] {
        TFaultyCalls calls;
        // The save must go in place and the disk fills after 5 bytes, yet the file still has to
        // read kOld.
        calls.space = 5;
        const TRewriteResult r = RewriteFile(path, kNew, &calls);
        return r.error == ENOSPC && r.way == RewriteWay::InPlace ? 0 : 1;
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadWhole(path), kOld);
}

} // namespace
