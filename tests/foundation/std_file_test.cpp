// StdFile against real files in a temporary directory: reading, line
// reading, writing with and without text mode, seeking inside the buffer
// without a system call, append, truncation, locks and times.
#include "foundation/std_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test its own temporary directory. DescriptorOffset asks the kernel where the
// descriptor is, which can differ from StdFile's Tell while bytes sit in its buffer.
class StdFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_temp / name; }
    Westring WPath(const std::string& name) const { return Westring(PathOf(name).c_str()); }
    void Put(const std::string& name, const std::string& bytes) const { m_temp.Write(name, bytes); }
    std::string Get(const std::string& name) const { return m_temp.Read(name); }
    static off_t DescriptorOffset(const StdFile& f) { return lseek(f.Descriptor(), 0, SEEK_CUR); }

    TTempDir m_temp;
};

// Repeatable letters that rarely repeat in step: i*7 walks the alphabet and i/26 shifts it every
// 26 bytes, so a wrong offset shows up as wrong bytes. For example, i=0 gives 'a', i=1 gives 'h',
// and i=26 gives (182+1)%26=1, which is 'b'.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

// A read larger than the file returns 0 with the short count. Only the next read reports
// kEndOfFile, and that state sticks until a Seek. At 4998 two bytes remain, so got is 2.
TEST_F(StdFileTest, ReadDeliversWhatThereIsThenReportsTheEnd) {
    Put("data", Pattern(5000));
    StdFile f(WPath("data"), 0, StdFile::kShareRead);
    ASSERT_TRUE(f.IsOpen());
    std::string buffer(8000, '\0');
    size_t got = 0;
    EXPECT_EQ(f.Read(buffer.data(), buffer.size(), got), 0);
    EXPECT_EQ(got, 5000u);
    EXPECT_EQ(buffer.substr(0, 5000), Pattern(5000));
    EXPECT_EQ(f.Read(buffer.data(), 10, got), StdFile::kEndOfFile);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(f.Read(buffer.data(), 10, got), StdFile::kEndOfFile) << "the end stays reported";
    EXPECT_EQ(f.Seek(4998), 0) << "a seek clears it";
    EXPECT_EQ(f.Read(buffer.data(), 10, got), 0);
    EXPECT_EQ(got, 2u);
}

TEST_F(StdFileTest, OpenReportsTheSystemError) {
    StdFile f;
    EXPECT_EQ(f.Open(WPath("missing"), 0, 0), ENOENT);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Error(), ENOENT);
    size_t got = 1;
    char c;
    // A failed Open leaves the object closed, and reads on it return EBADF.
    EXPECT_EQ(f.Read(&c, 1, got), EBADF);
}

// With an 8-byte buffer at most 7 characters fit before the terminator. "long line here!\r\r\n"
// comes back as "long li", "ne here" and "!": a cut line continues on the next call, and every CR
// before the LF is dropped.
TEST_F(StdFileTest, ReadLineStripsLineEndsAndAcceptsALastLineWithoutOne) {
    Put("lines", "abc\r\n\nlong line here!\r\r\nxyz");
    StdFile f(WPath("lines"), 0, 0);
    char line[8];
    EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "abc");
    EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "long li") << "cut at size - 1 bytes";
    EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "ne here");
    EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "!") << "the rest of a cut line, its CRs dropped";
    EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "xyz");
    EXPECT_EQ(f.ReadLine(line, sizeof line), StdFile::kEndOfFile);
}

// In text mode each LF written becomes CR LF. WriteText adds no line end of its own, so
// WriteLine("") ends the "b" line. ReadLine gives the same three lines from either form on disk.
TEST_F(StdFileTest, TextModeWritesCarriageReturnsThatLineReadingDrops) {
    struct Case {
        int flags;
        const char* onDisk;
    } cases[] = {
        {StdFile::kWrite | StdFile::kCreate | StdFile::kText, "a\r\nb\r\nlast\r\n"},
        {StdFile::kWrite | StdFile::kCreate, "a\nb\nlast\n"},
    };
    for (const Case& k : cases) {
        {
            StdFile f(WPath("text"), k.flags, StdFile::kShareExclusive);
            ASSERT_TRUE(f.IsOpen());
            EXPECT_EQ(f.WriteText("a\nb"), 0);
            EXPECT_EQ(f.WriteLine(""), 0);
            EXPECT_EQ(f.WriteLine("last"), 0);
            EXPECT_EQ(f.Close(), 0);
        }
        EXPECT_EQ(Get("text"), k.onDisk);
        StdFile f(WPath("text"), 0, StdFile::kShareRead);
        char line[32];
        for (const char* expected : {"a", "b", "last"}) {
            EXPECT_EQ(f.ReadLine(line, sizeof line), 0);
            EXPECT_STREQ(line, expected);
        }
        EXPECT_EQ(f.ReadLine(line, sizeof line), StdFile::kEndOfFile);
    }
}

TEST_F(StdFileTest, WriteSeekBackAndReadRoundTrip) {
    const std::string data = Pattern(10000);
    // kReadWrite together with kWrite lets the same object read back what it has just written.
    StdFile f(WPath("rw"), StdFile::kReadWrite | StdFile::kWrite | StdFile::kCreate, 0);
    ASSERT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Write(data.data(), data.size()), 0);
    EXPECT_EQ(f.Tell(), 10000u);
    // From 10000, SeekRelative(-10) lands at 9990, so the read returns the last ten bytes.
    EXPECT_EQ(f.SeekRelative(-10), 0);
    char back[10];
    size_t got = 0;
    EXPECT_EQ(f.Read(back, sizeof back, got), 0);
    EXPECT_EQ(std::string(back, got), data.substr(9990));

    // Overwrite in the middle, then read across the change.
    EXPECT_EQ(f.Seek(4090), 0);
    // The 12 bytes cover offsets 4090 to 4101, straddling the 4096-byte buffer size seen below.
    EXPECT_EQ(f.Write("XYZXYZXYZXYZ", 12), 0);
    EXPECT_EQ(f.Seek(4088), 0);
    char mid[16];
    EXPECT_EQ(f.Read(mid, sizeof mid, got), 0);
    // Reading 16 bytes from 4088 gives two original bytes, the overwrite, then the original bytes
    // at 4102 and 4103.
    EXPECT_EQ(std::string(mid, got), data.substr(4088, 2) + "XYZXYZXYZXYZ" + data.substr(4102, 2));
    uint64_t size = 0;
    EXPECT_EQ(f.Size(size), 0);
    // Overwriting inside the file does not grow it.
    EXPECT_EQ(size, 10000u);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(Get("rw").size(), 10000u);
}

TEST_F(StdFileTest, SeekInsideTheBufferMakesNoSystemCall) {
    Put("big", Pattern(12000));
    StdFile f(WPath("big"), 0, 0);
    char bytes[10];
    size_t got = 0;
    ASSERT_EQ(f.Read(bytes, 10, got), 0);
    // Reading 10 bytes filled a whole 4096-byte buffer, so the kernel offset is 4096 while Tell is
    // 10.
    ASSERT_EQ(DescriptorOffset(f), 4096) << "one buffer read so far";
    // Move the descriptor behind StdFile's back: a seek that used lseek
    // would put it back where StdFile believes it is.
    ASSERT_EQ(lseek(f.Descriptor(), 100, SEEK_SET), 100);
    // 0 and 4096 test both ends of the buffered range; a seek to its very end still counts as
    // inside.
    for (uint64_t target : {3000u, 0u, 4096u, 17u}) {
        EXPECT_EQ(f.Seek(target), 0);
        EXPECT_EQ(f.Tell(), target);
        EXPECT_EQ(DescriptorOffset(f), 100) << "seek to " << target << " made a system call";
    }
    // The descriptor is put back where StdFile believes it is, so any later refill reads from the
    // right place.
    ASSERT_EQ(lseek(f.Descriptor(), 4096, SEEK_SET), 4096);
    EXPECT_EQ(f.Seek(3000), 0);
    ASSERT_EQ(f.Read(bytes, 10, got), 0);
    EXPECT_EQ(std::string(bytes, got), Pattern(12000).substr(3000, 10));

    EXPECT_EQ(f.Seek(9000), 0) << "outside the buffer";
    // A target outside the buffer costs an lseek, and the kernel offset now equals the target.
    EXPECT_EQ(DescriptorOffset(f), 9000);
    ASSERT_EQ(f.Read(bytes, 10, got), 0);
    EXPECT_EQ(std::string(bytes, got), Pattern(12000).substr(9000, 10));
}

TEST_F(StdFileTest, AppendKeepsTheContentAndPlainWriteTruncates) {
    Put("log", "old\n");
    {
        StdFile f(WPath("log"), StdFile::kWrite | StdFile::kAppend, 0);
        // Append mode starts Tell at the current size, 4 for "old\n".
        EXPECT_EQ(f.Tell(), 4u);
        EXPECT_EQ(f.WriteLine("new"), 0);
    }
    EXPECT_EQ(Get("log"), "old\nnew\n");
    {
        // kWrite without kAppend truncates at open, leaving only "x".
        StdFile f(WPath("log"), StdFile::kWrite, 0);
        EXPECT_EQ(f.WriteText("x"), 0);
    }
    EXPECT_EQ(Get("log"), "x");
}

TEST_F(StdFileTest, NewFilesGetTheirModeAndDescriptorsCloseOnExec) {
    // umask(0) makes the modes on disk exactly what StdFile requests: 0664 by default and 0775
    // with kExecutable.
    const mode_t old = umask(0);
    {
        StdFile plain(WPath("plain"), StdFile::kWrite | StdFile::kCreate, 0);
        StdFile tool(WPath("tool"),
                     StdFile::kWrite | StdFile::kCreate | StdFile::kExecutable | StdFile::kInherit,
                     0);
        ASSERT_TRUE(plain.IsOpen() && tool.IsOpen());
        // Descriptors are close-on-exec unless kInherit is given.
        EXPECT_TRUE(fcntl(plain.Descriptor(), F_GETFD) & FD_CLOEXEC);
        EXPECT_FALSE(fcntl(tool.Descriptor(), F_GETFD) & FD_CLOEXEC);
    }
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(PathOf("plain").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    ASSERT_EQ(stat(PathOf("tool").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0775u);
}

// Two readers coexist, an exclusive lock conflicts with a read lock in either order, and
// kShareExclusiveToo blocks a later exclusive open. kShareNone opens even beside an exclusive
// holder.
TEST_F(StdFileTest, LocksFollowTheSharingRules) {
    Put("shared", "keep me");
    struct Case {
        int first, second;
        bool secondOpens;
    } cases[] = {
        {StdFile::kShareRead, StdFile::kShareRead, true},
        {StdFile::kShareRead, StdFile::kShareExclusive, false},
        {StdFile::kShareExclusive, StdFile::kShareRead, false},
        {StdFile::kShareExclusiveToo, StdFile::kShareExclusive, false},
        {StdFile::kShareExclusive, StdFile::kShareNone, true},
    };
    for (const Case& k : cases) {
        StdFile a(WPath("shared"), 0, k.first);
        ASSERT_TRUE(a.IsOpen());
        StdFile b;
        const int error = b.Open(WPath("shared"), 0, k.second);
        EXPECT_EQ(error == 0, k.secondOpens) << k.first << " then " << k.second;
        if (!k.secondOpens) {
            // A refused open returns EWOULDBLOCK at once rather than waiting, and leaves b closed.
            EXPECT_EQ(error, EWOULDBLOCK);
            EXPECT_FALSE(b.IsOpen());
            a.Close();
            EXPECT_EQ(b.Open(WPath("shared"), 0, k.second), 0) << "free once the holder closed";
        }
    }
    // A writer refused by the lock must not have emptied the file.
    StdFile holder(WPath("shared"), 0, StdFile::kShareRead);
    StdFile writer;
    EXPECT_EQ(writer.Open(WPath("shared"), StdFile::kWrite, StdFile::kShareExclusive), EWOULDBLOCK);
    EXPECT_EQ(Get("shared"), "keep me");
}

TEST_F(StdFileTest, TimesAndTruncation) {
    StdFile f(WPath("timed"), StdFile::kReadWrite | StdFile::kWrite | StdFile::kCreate, 0);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_EQ(f.Write("0123456789", 10), 0);
    uint64_t size = 0;
    EXPECT_EQ(f.Size(size), 0);
    // Size counts bytes still sitting in the write buffer.
    EXPECT_EQ(size, 10u) << "buffered bytes count";
    EXPECT_EQ(f.Write("abc", 3), 0); // still buffered when the time is set
    const TTimeStamp stamp{123456000u, 1423299903};
    EXPECT_EQ(f.SetTime(stamp), 0);
    // Truncating to 5 drops bytes 5 to 9 and the buffered "abc". SetTime is applied again
    // afterwards, and the stamp read back matches it exactly.
    EXPECT_EQ(f.Truncate(5), 0);
    EXPECT_EQ(f.Size(size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(f.SetTime(stamp), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(Get("timed"), "01234");

    StdFile r(WPath("timed"), 0, 0);
    TTimeStamp got;
    EXPECT_EQ(r.GetTime(got), 0);
    EXPECT_EQ(got, stamp) << "microsecond precision survives";
    TPackedTime packed;
    EXPECT_EQ(r.GetTime(packed), 0);
    // The packed form holds only even seconds, so 1423299903 comes back as 1423299902.
    EXPECT_EQ(FromPackedTime(packed).sec, 1423299902) << "packed time keeps even seconds";
}

} // namespace
