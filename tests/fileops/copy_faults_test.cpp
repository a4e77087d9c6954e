// Copies and moves under injected faults: a full disk, read errors, denied
// access, a source that vanishes, a cancel in the middle. What is on disk
// afterwards is the assertion: the source whole, no partial destination, an
// old destination unchanged.
#include "engine_fixture.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Only the length of this string is used: every source file is built by Pattern with kBig.size()
// bytes, which is 200000.
const std::string kBig(200000, 'x');

// The bytes cycle through the 23 letters 'a' to 'w', so byte 0 is 'a', byte 22 is 'w' and byte 23
// is 'a' again. A 16384-byte chunk is 712 periods plus 8 bytes, so a chunk written at the wrong
// offset no longer matches and the content checks catch it.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 23);
    return s;
}

// Each test runs twice. A true parameter leaves noKernelCopy false, so the kernel copy is allowed
// ("KernelCopy"); false forces reads and writes ("ReadWrite").
class CopyFaults : public EngineTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Both ways of moving bytes: the kernel's copy and our own reads.
        fs.noKernelCopy = !GetParam();
        // Every case starts with empty src and dst directories and a 200000-byte src/big.
        tree.Dir("src");
        tree.Dir("dst");
        tree.File("src/big", Pattern(kBig.size()));
    }
    std::string Src(const std::string& rel = "big") { return tree.Path("src/" + rel); }
    std::string Dst(const std::string& rel = "big") { return tree.Path("dst/" + rel); }
};

// 50000 bytes of room is a quarter of the 200000-byte source, so the write runs out part way
// through. The one question is answered with 's'. The empty dst snapshot shows that no leftover
// file remains under any name.
TEST_P(CopyFaults, FullDiskLeavesNoPartialCopy) {
    fs.spaceLeft = 50000;
    ui.answers = {'s'};
    const int rc = engine.CopyFile(Src(), Dst(), 1, 1);
    EXPECT_EQ(rc, ENOSPC);
    EXPECT_EQ(ui.asked, std::vector<std::string>{"No room for|" + Src()});
    EXPECT_EQ(tree.Read("src/big"), Pattern(kBig.size()));
    EXPECT_FALSE(tree.Exists("dst/big"));
    EXPECT_EQ(Snapshot(tree.Path("dst")).size(), 0u);
}

// 'y' answers the overwrite question and 's' answers the "No room" question, which makes two
// questions in all. The snapshot shows that the old file still holds its old text and that nothing
// else was left beside it.
TEST_P(CopyFaults, FullDiskKeepsTheFileThatWasToBeOverwritten) {
    tree.File("dst/big", "old contents");
    fs.spaceLeft = 50000;
    ui.answers = {'y', 's'};
    EXPECT_EQ(engine.CopyFile(Src(), Dst(), 1, 1), ENOSPC);
    EXPECT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(Snapshot(tree.Path("dst")),
              (std::map<std::string, std::string>{{"big", "f:old contents"}}));
}

// onAsk runs when the question comes up, so the room is already unlimited when the 'r' answer
// makes the engine try again. The retry then finishes with the full pattern.
TEST_P(CopyFaults, RetryAfterSpaceWasMadeCompletesTheCopy) {
    fs.spaceLeft = 50000;
    ui.answers = {'r'};
    ui.onAsk = [this] { fs.spaceLeft = UINT64_MAX; };
    EXPECT_EQ(engine.CopyFile(Src(), Dst(), 1, 1), 0);
    EXPECT_EQ(tree.Read("dst/big"), Pattern(kBig.size()));
}

// With 16384-byte chunks, 200000 bytes take 13 chunks: 12 full ones (196608 bytes) and 3392 bytes
// in the last. The cancel at poll 3 lands inside that loop. A negative result means the copy was
// cancelled.
TEST_P(CopyFaults, CancelInsideTheByteLoopRemovesThePartialFile) {
    engine.SetKernelChunk(16384);
    ui.cancelAt = 3; // some chunks are written first
    EXPECT_LT(engine.CopyFile(Src(), Dst(), 1, 1), 0);
    EXPECT_FALSE(tree.Exists("dst/big"));
    EXPECT_EQ(tree.Read("src/big"), Pattern(kBig.size()));
}

// The cancel comes after the overwrite was accepted with 'y', yet dst holds only the old file with
// "old".
TEST_P(CopyFaults, CancelDuringAnOverwriteKeepsTheOldFile) {
    tree.File("dst/big", "old");
    engine.SetKernelChunk(16384);
    ui.answers = {'y'};
    ui.cancelAt = 3;
    EXPECT_LT(engine.CopyFile(Src(), Dst(), 1, 1), 0);
    EXPECT_EQ(Snapshot(tree.Path("dst")), (std::map<std::string, std::string>{{"big", "f:old"}}));
}

// The Close fault is on dst/big, but the move within one device is a rename, so no close of a copy
// happens and the result is 0.
TEST_P(CopyFaults, ErrorWhenClosingTheCopyCountsAsAFailure) {
    fs.faults.push_back({FsCall::Close, Dst(), EIO});
    ui.answers = {'s'};
    EXPECT_EQ(engine.MoveFile(Src(), Dst(), 1, 1), 0) << "same device: a rename";
    // Across devices the copy's close fails: the source must stay.
    fs.faults = {{FsCall::Rename, tree.Path("dst/"), EXDEV}, {FsCall::Close, Src(), EIO}};
    ctx.state.crossDevice = false;
    ui.answers = {'s'};
    // This move goes back from dst to src, and the EXDEV rename fault makes it a copy. The EIO
    // from closing the new src/big becomes the result. The source dst/big keeps the whole pattern
    // and src/big does not exist.
    EXPECT_EQ(engine.MoveFile(Dst(), Src(), 1, 1), EIO);
    EXPECT_EQ(tree.Read("dst/big"), Pattern(kBig.size()));
    EXPECT_FALSE(tree.Exists("src/big"));
}

// An 8 MiB file holding 11 bytes: at 1 MiB and at the very end.
void MakeSparse(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // 1 << 20 is 1048576. 8 << 20 is 8388608, so "ending" fills the last six bytes and the file
    // size comes out at exactly 8 MiB.
    ASSERT_EQ(::pwrite(fd, "data1", 5, 1 << 20), 5);
    ASSERT_EQ(::pwrite(fd, "ending", 6, (8 << 20) - 6), 6);
    ::close(fd);
}

// st_blocks counts 512-byte units. Allowing less than 256 << 10 (262144) bytes on disk for an
// 8388608-byte file fails a copy that wrote the holes out as zeros. Progress must still reach the
// full 8 MiB.
TEST_P(CopyFaults, HolesStayHoles) {
    MakeSparse(Src("holes"));
    EXPECT_EQ(engine.CopyFile(Src("holes"), Dst("holes"), 1, 1), 0);
    EXPECT_EQ(tree.Read("dst/holes"), tree.Read("src/holes"));
    struct stat st;
    ASSERT_EQ(::stat(Dst("holes").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 8 << 20);
    EXPECT_LT(st.st_blocks * 512, 256 << 10) << "the copy took the holes' room on disk";
    EXPECT_EQ(progress.Done(), uint64_t(8) << 20) << "holes count as done";
}

// The hole search fails with EINVAL, and the copy must still be byte for byte equal to the source.
TEST_P(CopyFaults, WithoutHoleSearchTheWholeFileIsCopied) {
    MakeSparse(Src("holes"));
    fs.faults.push_back({FsCall::SeekData, "", EINVAL});
    EXPECT_EQ(engine.CopyFile(Src("holes"), Dst("holes"), 1, 1), 0);
    EXPECT_EQ(tree.Read("dst/holes"), tree.Read("src/holes"));
}

// The failing Truncate returns ENOSPC after 's', and no destination file is left.
TEST_P(CopyFaults, FailureToSetTheLengthIsAFailedCopy) {
    MakeSparse(Src("holes"));
    fs.faults.push_back({FsCall::Truncate, "", ENOSPC});
    ui.answers = {'s'};
    EXPECT_EQ(engine.CopyFile(Src("holes"), Dst("holes"), 1, 1), ENOSPC);
    EXPECT_FALSE(tree.Exists("dst/holes"));
}

// The test names come from the parameter, so a failure shows which byte path broke.
INSTANTIATE_TEST_SUITE_P(Engine, CopyFaults, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "KernelCopy" : "ReadWrite";
                         });

// Read errors are told apart only by reading, so these run on reads.
class ReadErrors : public EngineTest {
protected:
    // With the kernel copy turned off, every byte of the 100000-byte source goes through reads,
    // which is where the Read faults are injected.
    void SetUp() override {
        fs.noKernelCopy = true;
        tree.Dir("dst");
        tree.File("big", Pattern(100000));
    }
    int Copy() { return engine.CopyFile(tree.Path("big"), tree.Path("dst/big"), 1, 1); }
    // Each call adds one EIO fault on reads of the source, with skip and times stored in the fault
    // as given.
    void FailReads(int skip, int times) {
        fs.faults.push_back({FsCall::Read, tree.Path("big"), EIO, skip, times});
    }
};

// The failures are two, then a good read, then two more, so there are never three in a row. No
// question is asked and the copy is whole.
TEST_F(ReadErrors, TwoInARowAreRetriedSilently) {
    FailReads(0, 2);
    FailReads(1, 2); // a good read in between starts the count again
    EXPECT_EQ(Copy(), 0);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(tree.Read("dst/big"), Pattern(100000));
}

// Six failures in a row make two runs of three. Each run asks once, so there are 2 questions, both
// answered with retry.
TEST_F(ReadErrors, EveryThirdInARowAsks) {
    FailReads(1, 6);
    ui.answers = {'r', 'r'};
    EXPECT_EQ(Copy(), 0);
    EXPECT_EQ(ui.asked, std::vector<std::string>(2, "Error reading disk|" + tree.Path("big")));
    EXPECT_EQ(tree.Read("dst/big"), Pattern(100000));
}

// With reads failing without end, the first question answered with 's' returns EIO and stops the
// copy. There is no second question and no destination.
TEST_F(ReadErrors, SkipEndsTheCopyWithoutASecondBox) {
    FailReads(1, -1);
    ui.answers = {'s'};
    EXPECT_EQ(Copy(), EIO);
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_FALSE(tree.Exists("dst/big"));
}

// No answers are scripted, so the EIO from the kernel copy must lead to reading without a question
// and still give the full content.
TEST_F(ReadErrors, KernelCopyErrorGoesOnByReading) {
    fs.noKernelCopy = false;
    fs.faults.push_back({FsCall::CopyRange, tree.Path("big"), EIO});
    EXPECT_EQ(Copy(), 0);
    EXPECT_EQ(tree.Read("dst/big"), Pattern(100000));
}

// ESTALE is returned as the result and no destination remains. Treating this error as end of file
// would have kept a truncated copy.
TEST_F(ReadErrors, OtherReadErrorsAreNotAnEndOfFile) {
    fs.faults.push_back({FsCall::Read, tree.Path("big"), ESTALE, 1, -1});
    ui.answers = {'s'};
    EXPECT_EQ(Copy(), ESTALE);
    EXPECT_FALSE(tree.Exists("dst/big")) << "a short copy must not pass for the file";
}

class SourceFaults : public EngineTest {};

// A denied open of the source asks "Access Denied", returns EACCES after 's', and creates nothing
// in dst.
TEST_F(SourceFaults, DeniedSourceIsReportedAndNothingMade) {
    tree.File("a", "data");
    tree.Dir("dst");
    fs.faults.push_back({FsCall::OpenRead, tree.Path("a"), EACCES});
    ui.answers = {'s'};
    EXPECT_EQ(engine.CopyFile(tree.Path("a"), tree.Path("dst/a"), 1, 1), EACCES);
    EXPECT_EQ(ui.asked, std::vector<std::string>{"Access Denied|" + tree.Path("a")});
    EXPECT_FALSE(tree.Exists("dst/a"));
}

// The hook unlinks the source just before its first read and ignores the failure of later unlinks.
// The data stays readable through the descriptor the engine already opened, so all 300000 bytes
// arrive.
TEST_F(SourceFaults, SourceRemovedWhileBeingReadIsCopiedWhole) {
    tree.File("a", Pattern(300000));
    tree.Dir("dst");
    fs.noKernelCopy = true;
    fs.before = [this](FsCall call, const std::string& path) {
        if (call == FsCall::Read && path == tree.Path("a")) ::unlink(path.c_str());
    };
    EXPECT_EQ(engine.CopyFile(tree.Path("a"), tree.Path("dst/a"), 1, 1), 0);
    EXPECT_EQ(tree.Read("dst/a"), Pattern(300000));
}

// t/a is removed just as the engine looks it up. After "File not found" is answered with 'y', t/b
// is still copied and the result is kOpIncomplete.
TEST_F(SourceFaults, EntryVanishingFromATreeIsSkippedAndTheRestCopied) {
    tree.Dir("t");
    tree.File("t/a", "A");
    tree.File("t/b", "B");
    tree.Dir("dst");
    fs.before = [this](FsCall call, const std::string& path) {
        if (call == FsCall::Lstat && path == tree.Path("t/a")) ::unlink(path.c_str());
    };
    ui.answers = {'y'};
    EXPECT_EQ(engine.CopyFile(tree.Path("t"), tree.Path("dst/t"), 1, 1), kOpIncomplete);
    EXPECT_EQ(ui.asked, std::vector<std::string>{"File not found|" + tree.Path("t/a")});
    EXPECT_EQ(Snapshot(tree.Path("dst")),
              (std::map<std::string, std::string>{{"t", "d"}, {"t/b", "f:B"}}));
}

class MoveFaults : public EngineTest {
protected:
    // Each move test starts from src/t holding a, a 100000-byte b, and c, next to an empty dst.
    void SetUp() override {
        tree.Dir("src");
        tree.Dir("src/t");
        tree.File("src/t/a", "A");
        tree.File("src/t/b", Pattern(100000));
        tree.File("src/t/c", "C");
        tree.Dir("dst");
    }
    // Every file of the tree is somewhere, whole.
    void ExpectNothingLost() {
        // A file may be present in both places, as when its source could not be deleted. Each copy
        // that exists must be whole.
        for (const auto& [name, content] :
             std::map<std::string, std::string>{{"a", "A"}, {"b", Pattern(100000)}, {"c", "C"}}) {
            const bool there = tree.Exists("src/t/" + name);
            const bool here = tree.Exists("dst/t/" + name);
            EXPECT_TRUE(there || here) << name << " lost";
            if (there) {
                EXPECT_EQ(tree.Read("src/t/" + name), content);
            }
            if (here) {
                EXPECT_EQ(tree.Read("dst/t/" + name), content);
            }
        }
    }
};

// EXDEV on rename turns the move into copy and delete. b is 100000 bytes, so it cannot fit in the
// 50000 bytes of room.
TEST_F(MoveFaults, FullDiskAcrossDevicesKeepsEverySourceFile) {
    fs.faults.push_back({FsCall::Rename, tree.Path("src/"), EXDEV});
    fs.spaceLeft = 50000;
    ui.answers = {'s', 's', 's'}; // the disk stays full for what comes after b
    EXPECT_EQ(engine.MoveFile(tree.Path("src/t"), tree.Path("dst/t"), 1, 1), kOpIncomplete);
    ExpectNothingLost();
    EXPECT_TRUE(tree.Exists("src/t/b"));
    EXPECT_FALSE(tree.Exists("dst/t/b"));
    EXPECT_TRUE(tree.Exists("src/t")) << "a directory still holding entries stays";
}

// Deleting src/t/a is denied, so a stays in src next to its copy, while c was moved away.
TEST_F(MoveFaults, SourceThatCannotBeDeletedStaysBesideItsCopy) {
    fs.faults.push_back({FsCall::Rename, tree.Path("src/"), EXDEV});
    fs.faults.push_back({FsCall::Unlink, tree.Path("src/t/a"), EACCES});
    ui.answers = {'s'};
    EXPECT_EQ(engine.MoveFile(tree.Path("src/t"), tree.Path("dst/t"), 1, 1), kOpIncomplete);
    ExpectNothingLost();
    EXPECT_TRUE(tree.Exists("src/t/a"));
    EXPECT_FALSE(tree.Exists("src/t/c"));
}

// There is no EXDEV here, so the move renames entries into the existing dst/t. The single 's'
// answers the denied rename of b, and src keeps only t and t/b.
TEST_F(MoveFaults, MergeKeepsTheSourceDirectoryWhileItHoldsEntries) {
    tree.Dir("dst/t");
    fs.faults.push_back({FsCall::Rename, tree.Path("src/t/b"), EACCES});
    ui.answers = {'s'};
    EXPECT_EQ(engine.MoveFile(tree.Path("src/t"), tree.Path("dst/t"), 1, 1), kOpIncomplete);
    ExpectNothingLost();
    EXPECT_EQ(Snapshot(tree.Path("src")),
              (std::map<std::string, std::string>{{"t", "d"}, {"t/b", "f:" + Pattern(100000)}}));
}

// With 8192-byte chunks, the cancel at poll 6 falls during the copy across devices. It must not
// leave half a file, and no file may be lost.
TEST_F(MoveFaults, CancelAcrossDevicesLeavesNoPartialFile) {
    fs.faults.push_back({FsCall::Rename, tree.Path("src/"), EXDEV});
    engine.SetKernelChunk(8192);
    ui.cancelAt = 6;
    EXPECT_LT(engine.MoveFile(tree.Path("src/t"), tree.Path("dst/t"), 1, 1), 0);
    ExpectNothingLost();
}

// A FIFO with no reader fails with ENXIO after 's'. The root still holds only a and the pipe, so
// the FIFO was not turned into a regular file.
TEST_F(EngineTest, FifoWithoutReaderIsReportedNotReplaced) {
    tree.File("a", "data");
    tree.Fifo("pipe");
    ui.answers = {'s'};
    EXPECT_EQ(engine.CopyFile(tree.Path("a"), tree.Path("pipe"), 1, 1), ENXIO);
    EXPECT_EQ(Snapshot(tree.Root()),
              (std::map<std::string, std::string>{{"a", "f:data"}, {"pipe", "p"}}));
}

// mknod can fail for an unprivileged run, and the whole test is then skipped.
TEST_F(EngineTest, DeviceNodeThatCannotBeMadeIsReported) {
    tree.Dir("t");
    tree.File("t/a", "A");
    if (::mknod(tree.Path("t/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here";
    // First as allowed (a new node, never a read of the device) ...
    EXPECT_EQ(engine.CopyFile(tree.Path("t"), tree.Path("u"), 1, 1), 0);
    // In the snapshot, "c" marks a character device, so the copy made a new node.
    EXPECT_EQ(Snapshot(tree.Path("u"))["null"], "c");
    // ... then as an unprivileged user would meet it.
    fs.faults.push_back({FsCall::MakeNode, "", EPERM});
    ui.answers = {'s'};
    // With MakeNode failing with EPERM and answered with 's', the tree copy returns kOpIncomplete
    // and v holds only a.
    EXPECT_EQ(engine.CopyFile(tree.Path("t"), tree.Path("v"), 1, 1), kOpIncomplete);
    EXPECT_EQ(Snapshot(tree.Path("v")), (std::map<std::string, std::string>{{"a", "f:A"}}));
}

} // namespace

namespace {

// The test keeps the three descriptors open so the locks last through all three copies, and closes
// them at the end.
TEST_F(EngineTest, FileHeldByAWriterIsAskedAbout) {
    tree.Dir("dst");
    tree.File("a", "A");
    tree.File("b", "B");
    tree.File("c", "C");
    // Writers announce themselves with an exclusive lock.
    std::vector<int> held;
    for (const char* name : {"a", "b", "c"}) {
        const int fd = ::open(tree.Path(name).c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        held.push_back(fd);
    }
    // 'y' copies a anyway. 'e' refuses b with kOpOpenForWriting and is applied to c without a
    // third question.
    ui.answers = {'y', 'e'};
    EXPECT_EQ(engine.CopyFile(tree.Path("a"), tree.Path("dst/a"), 1, 3), 0);
    EXPECT_EQ(engine.CopyFile(tree.Path("b"), tree.Path("dst/b"), 2, 3), kOpOpenForWriting);
    EXPECT_EQ(engine.CopyFile(tree.Path("c"), tree.Path("dst/c"), 3, 3), kOpOpenForWriting)
        << "None holds for the rest";
    EXPECT_EQ(ui.asked, (std::vector<std::string>{
                            "File is open for writing, copy anyway?|" + tree.Path("a"),
                            "File is open for writing, copy anyway?|" + tree.Path("b")}));
    EXPECT_EQ(Snapshot(tree.Path("dst")), (std::map<std::string, std::string>{{"a", "f:A"}}));
    for (int fd : held)
        ::close(fd);
}

TEST_F(EngineTest, IfOlderCopiesOnlyStrictlyNewerSources) {
    tree.Dir("dst");
    tree.File("newer", "new", 2000);
    tree.File("same", "new", 2000);
    tree.File("older", "new", 1000);
    for (const char* name : {"newer", "same", "older"})
        tree.File(std::string("dst/") + name, "old", 2000 - (std::string(name) == "newer"));
    ctx.state.overwrite = OverwriteMode::IfOlder;
    for (const char* name : {"newer", "same", "older"})
        EXPECT_EQ(engine.CopyFile(tree.Path(name), tree.Path(std::string("dst/") + name), 1, 1), 0);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(Snapshot(tree.Path("dst")),
              (std::map<std::string, std::string>{
                  {"newer", "f:new"}, {"same", "f:old"}, {"older", "f:old"}}));
}

TEST_F(EngineTest, AllOlderAnswerHoldsForTheRest) {
    tree.Dir("dst");
    tree.File("a", "new", 1000);
    tree.File("b", "new", 3000);
    tree.File("dst/a", "old", 2000);
    tree.File("dst/b", "old", 2000);
    // 'd' answers the question for a, whose source (1000) is older than its destination (2000), so
    // a is kept. b (3000 against 2000) is then copied with no second question.
    ui.answers = {'d'};
    EXPECT_EQ(engine.CopyFile(tree.Path("a"), tree.Path("dst/a"), 1, 2), 0);
    EXPECT_EQ(engine.CopyFile(tree.Path("b"), tree.Path("dst/b"), 2, 2), 0);
    EXPECT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.buttons[0], kMbOkCancelSkipAllNoneOlder);
    EXPECT_EQ(tree.Read("dst/a"), "old");
    EXPECT_EQ(tree.Read("dst/b"), "new");
}

// The move question is offered without the older-files button, and 'a' switches the overwrite mode
// to Always for later files.
TEST_F(EngineTest, MoveQuestionHasNoAllOlder) {
    tree.Dir("dst");
    tree.File("a", "new");
    tree.File("dst/a", "old");
    ui.answers = {'a'};
    EXPECT_EQ(engine.MoveFile(tree.Path("a"), tree.Path("dst/a"), 1, 1), 0);
    EXPECT_EQ(ui.buttons, std::vector<uint8_t>{kMbOkCancelSkipAllNone});
    EXPECT_EQ(ctx.state.overwrite, OverwriteMode::Always);
    EXPECT_EQ(tree.Read("dst/a"), "new");
}

} // namespace
