// Line stepping over small fixtures: where lines start going forwards, that
// going backwards and asking for the line of any byte agree with it, and
// that long lines are cut into the same 1 MiB pieces whichever way.
#include "line_reference.h"
#include "viewer/line_stepper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One table row: the name shown on failure, the bytes, the line starts expected going forwards,
// and the format, value-initialised unless the row gives one (the rows give unit, bigEndian and
// textStart in that order, as {1, false, 3} with starts {3, 5} shows).
struct TCase {
    const char* name;
    std::string bytes;
    std::vector<int64_t> starts;
    TLineFormat format = {};
};

// Collects every start from TextStart on, feeding each start back to NextLineStart until Size is
// reached. NextLineStart must move strictly forwards or this never ends. An empty text, or one
// that holds only a mark, gives no starts.
std::vector<int64_t> ForwardStarts(CLineStepper& s) {
    std::vector<int64_t> starts;
    for (int64_t p = s.TextStart(); p < s.Size(); p = s.NextLineStart(p))
        starts.push_back(p);
    return starts;
}

// Backward steps, and the line of every byte, agree with the forward ones.
void ExpectConsistent(CLineStepper& s, const std::vector<int64_t>& starts, const char* name,
                      int64_t sampleEvery = 1) {
    // For each line, the position just after it (the next start, or the size for the last line)
    // must step back to the line's own start.
    const int64_t size = s.Size();
    for (size_t i = 0; i < starts.size(); ++i) {
        const int64_t next = i + 1 < starts.size() ? starts[i + 1] : size;
        EXPECT_EQ(s.PrevLineStart(next), starts[i]) << name << " before " << next;
        // sampleEvery thins this per-byte check for long texts, so the last byte of a line may be
        // skipped; the check below covers that byte.
        for (int64_t x = starts[i]; x < next; x += sampleEvery) {
            // ASSERT leaves only this helper on the first wrong byte, so one bad line cannot
            // report thousands of failures.
            ASSERT_EQ(s.LineStartOf(x), starts[i]) << name << " at " << x;
        }
        if (next - 1 > starts[i]) {
            EXPECT_EQ(s.LineStartOf(next - 1), starts[i]) << name;
        }
    }
    // Stepping back from the first start must stay at TextStart and not move into a mark before
    // the text.
    if (!starts.empty()) {
        EXPECT_EQ(s.PrevLineStart(starts[0]), s.TextStart()) << name;
    }
}

// CR LF ends one line, LF CR ends two, and a final terminator adds no empty line after it ("ends
// with cr" has only {0}). In the little-endian UTF-16 row, bytes 0D 0A form the single unit
// 0x0A0D, which is neither 10 nor 13, so there is only one line.
TEST(LineStepper, ShortLinesTable) {
    const TCase cases[] = {
        {"empty", "", {}},
        {"one line", "a", {0}},
        {"lf", "a\nb", {0, 2}},
        {"crlf", "a\r\nb\r\n", {0, 3}},
        {"cr", "a\rb", {0, 2}},
        {"lf cr is two ends", "a\n\rb", {0, 2, 3}},
        {"cr cr lf", "\r\r\nx", {0, 1, 3}},
        {"empty lines", "\n\n", {0, 1}},
        {"ends with cr", "a\r", {0}},
        {"after a mark",
         "\xEF\xBB\xBF"
         "a\nb",
         {3, 5},
         {1, false, 3}},
        {"utf16le units", "a\0\r\0\n\0b\0"s, {0, 6}, {2, false, 0}},
        {"utf16 unit that only looks like cr lf",
         "\x0D\x0A"
         "b\0"s,
         {0},
         {2, false, 0}},
        {"utf16be", "\0a\0\n\0b"s, {0, 4}, {2, true, 0}},
        {"utf32le after its mark",
         "\xFF\xFE\0\0"
         "a\0\0\0\n\0\0\0b\0\0\0"s,
         {4, 12},
         {4, false, 4}},
    };
    for (const TCase& c : cases) {
        CMemorySource source(c.bytes);
        CByteCache cache(source);
        // The stepper reads the bytes through the cache, which reads them from the in-memory
        // source; all three must live for the checks.
        CLineStepper s(cache, c.format);
        EXPECT_EQ(ForwardStarts(s), c.starts) << c.name;
        ExpectConsistent(s, c.starts, c.name);
    }
}

TEST(LineStepper, RandomTextsAgreeBothWays) {
    // A fixed seed makes every round the same on each run. There is no expected list here: only
    // forward, backward and per-byte answers are compared with each other.
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'b', '\r', '\n'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 30, 'a');
        for (char& b : bytes)
            b = alphabet[random() % 4];
        CMemorySource source(bytes);
        CByteCache cache(source);
        CLineStepper s(cache, {});
        const std::vector<int64_t> starts = ForwardStarts(s);
        ExpectConsistent(s, starts, bytes.c_str());
    }
}

TEST(LineStepper, SmallPiecesAgreeWithThePlainModel) {
    std::mt19937 random(11);
    const char alphabet[] = {'a', 'b', '\r', '\n'};
    for (int round = 0; round < 2000; ++round) {
        TLineFormat format;
        // maxLine of 4, 8 or 12 makes cuts common in texts under 40 bytes.
        format.maxLine = 4 * (1 + static_cast<int64_t>(random() % 3));
        // Every fifth round uses two-byte units with about half the bytes zero, so units such as
        // 0x000A and 0x000D occur. An odd length leaves a half unit at the end, which the model
        // counts into the last line.
        format.unit = round % 5 == 0 ? 2 : 1;
        // textStart is zero or one unit, so cuts are measured from a start that is not always
        // zero.
        format.textStart = format.unit * static_cast<int64_t>(random() % 2);
        std::string bytes(random() % 40, 'a');
        for (char& b : bytes)
            b = format.unit == 2 && random() % 2 ? '\0' : alphabet[random() % 4];
        CMemorySource source(bytes);
        CByteCache cache(source);
        CLineStepper s(cache, format);
        const std::vector<int64_t> starts = ForwardStarts(s);
        ASSERT_EQ(starts, ReferenceLineStarts(bytes, format)) << round;
        ExpectConsistent(s, starts, "random");
        // Stops at the first failing round so that its number is the one reported.
        if (HasFailure()) return;
    }
}

// Cuts fall at multiples of M from the text start, not from the line start. In "one byte too long"
// the line runs from 5 to M + 6, is cut at M and not at M + 5, and the next line starts at M + 7.
// A line of exactly M bytes is not cut, because the line must be longer than M. In "crlf across a
// cut" the line is M - 1 long and the CR LF pair ends it at M + 1.
TEST(LineStepper, LongLinesAreCutAtWholeMebibytes) {
    const int64_t M = kMaxLine;
    const TCase cases[] = {
        {"3 MiB without line ends", std::string(3 * M, 'x'), {0, M, 2 * M}},
        {"exactly one piece long", std::string(M, 'x') + "\nz", {0, M + 1}},
        {"one byte too long", "abcd\n" + std::string(M + 1, 'x') + "\nz", {0, 5, M, M + 7}},
        {"cuts after a short first line",
         "ab\n" + std::string(M * 5 / 2, 'x') + "\nz",
         {0, 3, M, 2 * M, 3 + M * 5 / 2 + 1}},
        {"crlf across a cut", std::string(M - 1, 'x') + "\r\n" + std::string(10, 'y'), {0, M + 1}},
    };
    for (const TCase& c : cases) {
        CMemorySource source(c.bytes);
        CByteCache cache(source);
        CLineStepper s(cache, c.format);
        EXPECT_EQ(ForwardStarts(s), c.starts) << c.name;
        // Checking only every 65537th byte keeps the per-byte check over megabytes of text short.
        ExpectConsistent(s, c.starts, c.name, 65537);
    }
}

// A file of zeros of any size, holding nothing, counting what is read.
class CZeroSource : public IByteSource {
public:
    // Zero bytes hold no CR or LF, so the whole file is one line cut into pieces.
    explicit CZeroSource(int64_t size) : m_size(size) {}
    int64_t Size() const override { return m_size; }
    size_t ReadAt(int64_t pos, void* buffer, size_t n) override {
        // A read at or past the end gives nothing, and a read running over the end is clamped to
        // the bytes left.
        if (pos >= m_size) return 0;
        n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_size - pos));
        std::memset(buffer, 0, n);
        m_read += static_cast<int64_t>(n);
        return n;
    }
    // Public, so the test can read it: the number of bytes handed out so far.
    int64_t m_read = 0;

private:
    int64_t m_size;
};

TEST(LineStepper, StepsNearTheEndOfAHugeFileReadLittle) {
    // 4 GiB is a whole number of pieces, so every cut lies at a multiple of kMaxLine counted from
    // zero, and so does size / 2.
    CZeroSource source(int64_t{4} << 30);
    CByteCache cache(source);
    CLineStepper s(cache, {});
    const int64_t size = source.Size();
    int64_t p = size;
    for (int i = 0; i < 30; ++i)
        p = s.PrevLineStart(p);
    // Thirty steps back from the end, one piece each.
    EXPECT_EQ(p, size - 30 * kMaxLine);
    EXPECT_EQ(s.LineStartOf(size / 2 + 12345), size / 2);
    EXPECT_EQ(s.NextLineStart(size / 2), size / 2 + kMaxLine);
    // Each step looks at about one piece, never at the file.
    EXPECT_LT(source.m_read, 40 * 2 * kMaxLine);
}

} // namespace
