// The file a viewer reads: regular files by position, files that change
// while shown, pseudo files, FIFOs and devices that must never block, and
// files that cannot be opened.
#include "viewer/view_file.h"
#include "viewer_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Asks for Size() bytes from 0 in one read and keeps only what came back, so a file that shrank
// gives a shorter string.
std::string ReadAll(CViewFile& f) {
    std::string out(static_cast<size_t>(f.Size()), '\0');
    out.resize(f.ReadAt(0, out.data(), out.size()));
    return out;
}

// Open gives 0 on success and an errno value otherwise. A read running past the end is clipped (7
// + 4 gives 3 bytes), and a read at the end gives 0.
TEST(ViewFile, RegularFileByPosition) {
    TTempDir dir;
    const std::string path = dir.Write("a", "0123456789");
    CViewFile f;
    ASSERT_EQ(f.Open(Westring(path.c_str())), 0);
    EXPECT_EQ(f.Kind(), ViewFileKind::Regular);
    EXPECT_EQ(f.Size(), 10);
    char b[4];
    EXPECT_EQ(f.ReadAt(7, b, 4), 3u);
    EXPECT_EQ(std::string(b, 3), "789");
    EXPECT_EQ(f.ReadAt(10, b, 4), 0u);
}

// Size is kept from the last look: bytes appended are not seen until Refresh, and Refresh after
// the truncate reports the exact new size.
TEST(ViewFile, GrowingAndTruncatedWhileShown) {
    TTempDir dir;
    const std::string path = dir.Write("log", std::string(1000, 'a'));
    CViewFile f;
    ASSERT_EQ(f.Open(Westring(path.c_str())), 0);
    dir.Append(path, "tail");
    EXPECT_EQ(f.Size(), 1000);
    f.Refresh();
    EXPECT_EQ(f.Size(), 1004);
    ASSERT_EQ(truncate(path.c_str(), 10), 0);
    char b[8];
    // A read past the new end finds nothing and lowers the size there.
    EXPECT_EQ(f.ReadAt(500, b, 8), 0u);
    EXPECT_LE(f.Size(), 500);
    f.Refresh();
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(ReadAll(f), std::string(10, 'a'));
}

// Replaced compares the opened file with whatever the path now names; rename puts a different file
// under the same name.
TEST(ViewFile, ReplacedFileIsNoticed) {
    TTempDir dir;
    const std::string path = dir.Write("log", "old");
    CViewFile f;
    ASSERT_EQ(f.Open(Westring(path.c_str())), 0);
    EXPECT_FALSE(f.Replaced());
    const std::string other = dir.Write("new", "new contents");
    ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
    EXPECT_TRUE(f.Replaced());
    EXPECT_EQ(ReadAll(f), "old"); // still the file that was opened
}

// Files under /proc report a size of zero to stat, yet Size must be above zero and the contents
// must begin with the status file's first field.
TEST(ViewFile, PseudoFileWithoutSizeIsHeld) {
    CViewFile f;
    ASSERT_EQ(f.Open(Westring("/proc/self/status")), 0);
    EXPECT_EQ(f.Kind(), ViewFileKind::Held);
    EXPECT_GT(f.Size(), 0);
    EXPECT_EQ(ReadAll(f).rfind("Name:", 0), 0u);
}

// Open must return at once on a FIFO that has no writer. Opening the writer with O_NONBLOCK
// succeeds because this reader already holds the FIFO open. Refresh reports the new bytes, and
// later writes add to what is kept instead of replacing it.
TEST(ViewFile, FifoNeverWaitsAndShowsWhatArrives) {
    TTempDir dir;
    const std::string path = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    CViewFile f;
    // No writer yet: opening and reading return at once with nothing.
    ASSERT_EQ(f.Open(Westring(path.c_str())), 0);
    EXPECT_EQ(f.Kind(), ViewFileKind::Stream);
    EXPECT_EQ(f.Size(), 0);
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "abc\n", 4), 4);
    EXPECT_TRUE(f.Refresh());
    EXPECT_EQ(ReadAll(f), "abc\n");
    ASSERT_EQ(write(writer, "de", 2), 2);
    f.Refresh();
    EXPECT_EQ(ReadAll(f), "abc\nde");
    close(writer);
}

// /dev/zero never ends, so what is kept stops at kMaxStreamBytes.
TEST(ViewFile, EndlessDeviceIsCut) {
    CViewFile f;
    ASSERT_EQ(f.Open(Westring("/dev/zero")), 0);
    EXPECT_EQ(f.Kind(), ViewFileKind::Stream);
    EXPECT_GT(f.Size(), 0);
    EXPECT_LE(f.Size(), static_cast<int64_t>(CViewFile::kMaxStreamBytes));
}

// Failures come back as errno values, and after them no file is open.
TEST(ViewFile, WhatCannotBeOpened) {
    TTempDir dir;
    CViewFile f;
    EXPECT_EQ(f.Open(Westring((dir.Path() + "/missing").c_str())), ENOENT);
    EXPECT_EQ(f.Open(Westring(dir.Path().c_str())), EISDIR);
    EXPECT_FALSE(f.IsOpen());
}

// The directory is searchable by others while the file is readable only by its owner, so another
// user must get EACCES from Open itself.
TEST(ViewFile, PermissionDeniedForAnotherUser) {
    TTempDir dir;
    const std::string path = dir.Write("secret", "x");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    // The child reports by its exit code: 0 on EACCES, 1 on any other result, 2 when it cannot
    // change user, which skips the test. It uses _exit so the test framework's own exit handling
    // does not run twice.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As nobody (root could read anything).
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        CViewFile f;
        _exit(f.Open(Westring(path.c_str())) == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
