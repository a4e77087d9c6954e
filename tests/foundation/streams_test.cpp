// Reader stacks over real files: a file source, and gzip, bzip2 and xz filters
// fed by files that the real compressors produce inside the test (single,
// concatenated and truncated), plus skipping and line reading.
#include "foundation/bzip2_filter.h"
#include "foundation/file_source.h"
#include "foundation/gzip_filter.h"
#include "foundation/xz_filter.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

enum class Codec { Gzip, BZip2, Xz };

struct CodecInfo {
    Codec codec;
    const char* tool; // the command that makes the fixture: TOOL -c < in > out
    const char* name;
};

// gzip -n leaves out the name and time stamp, so its output is repeatable. The levels set the
// sizes the memory test expects: an 8 MiB xz dictionary and 900 kB bzip2 blocks.
const CodecInfo kCodecs[] = {
    {Codec::Gzip, "gzip -n -6", "gzip"},
    {Codec::BZip2, "bzip2 -9", "bzip2"},
    {Codec::Xz, "xz -6", "xz"},
};

// The source is passed by raw pointer. Every caller here declares the source before the filter, so
// the source outlives it.
std::unique_ptr<IStreamReadFilter> MakeFilter(Codec codec, IStreamRead* source) {
    switch (codec) {
    case Codec::Gzip:
        return std::make_unique<CStreamReadFilterGzip>(source);
    case Codec::BZip2:
        return std::make_unique<CStreamReadFilterBZip2>(source);
    case Codec::Xz:
        return std::make_unique<CStreamReadFilterXz>(source);
    }
    return nullptr;
}

// Text that compresses but not to nothing, so the compressed file spans
// several 16384-byte input blocks and ends with a short one.
std::string SampleText(int lines, int seed) {
    // A linear congruential step with multiplier 1103515245 and increment 12345. state >> 8 keeps
    // the upper bits, and the same seed always yields the same lines, so a size can be recomputed
    // later.
    std::string text;
    unsigned state = static_cast<unsigned>(seed);
    for (int i = 0; i < lines; ++i) {
        state = state * 1103515245u + 12345u;
        text += "line " + std::to_string(i) + " value " + std::to_string(state >> 8) + "\n";
    }
    return text;
}

// Each test gets a fresh temporary directory, and Compress and Write leave their files in it.
class StreamsTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_temp / name; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        return m_temp.Write(name, bytes);
    }
    std::string ReadFile(const std::string& path) const { return ReadWholeFile(path); }

    // Compresses bytes with the real tool and returns the compressed file.
    std::string Compress(const CodecInfo& c, const std::string& bytes, const std::string& name) {
        // The input goes to disk as NAME.plain and the output as NAME.z. The shell does the
        // redirection, which is why both paths are wrapped in single quotes.
        const std::string plain = Write(name + ".plain", bytes);
        const std::string out = PathOf(name + ".z");
        const std::string command = std::string(c.tool) + " -c < '" + plain + "' > '" + out + "'";
        // system returns 0 only when the tool exited with status 0; on failure the test still
        // reads whatever output file exists.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadFile(out);
    }

    // Everything the reader gives until it says no more.
    static std::string Drain(IStreamRead& stream) {
        std::string out;
        char chunk[5000];
        // The guard of a million 5000-byte chunks turns a reader that never stops into a test
        // failure instead of a hang.
        for (int guard = 0; guard < 1000000; ++guard) {
            size_t length = sizeof chunk;
            // length is in and out: the buffer size going in, the bytes delivered coming out. The
            // loop ends as soon as Read returns false.
            if (!stream.Read(chunk, length)) return out;
            out.append(chunk, length);
        }
        ADD_FAILURE() << "the reader never stopped";
        return out;
    }

    TTempDir m_temp;
};

// Members are built in declaration order, so source wraps an already constructed file. They are
// destroyed in reverse, so filter goes first and file last.
struct Stack {
    StdFile file;
    CRandomFileStreamRead source{&file};
    std::unique_ptr<IStreamReadFilter> filter;

    // An open failure is recorded as a test failure, but the filter is still made over the source.
    Stack(const std::string& path, Codec codec) {
        EXPECT_EQ(file.Open(Westring(path.c_str()), 0, StdFile::kShareRead), 0) << path;
        filter = MakeFilter(codec, &source);
    }
};

TEST_F(StreamsTest, EachFilterDecodesAWholeFileAndThenStaysAtTheEnd) {
    const std::string text = SampleText(6000, 1);
    for (const CodecInfo& c : kCodecs) {
        const std::string packed = Compress(c, text, c.name);
        // Above 16384 bytes, the filters must refill their input more than once.
        ASSERT_GT(packed.size(), 16384u) << c.name << ": fixture must span several input blocks";
        Stack stack(Write(std::string(c.name) + ".in", packed), c.codec);
        EXPECT_EQ(Drain(*stack.filter), text) << c.name;
        EXPECT_EQ(stack.filter->GetError().kind, TStreamError::kNone) << c.name;
        char byte;
        size_t length = 1;
        // After the end, another read still returns false and sets length to 0.
        EXPECT_FALSE(stack.filter->Read(&byte, length)) << c.name;
        EXPECT_EQ(length, 0u) << c.name;
    }
}

TEST_F(StreamsTest, ConcatenatedStreamsDecodeAsOneExceptGzipMembers) {
    const std::string first = SampleText(3000, 2);
    const std::string second = SampleText(10, 3);
    for (const CodecInfo& c : kCodecs) {
        const std::string both = Compress(c, first, std::string(c.name) + "1") +
                                 Compress(c, second, std::string(c.name) + "2");
        Stack stack(Write(std::string(c.name) + ".cat", both), c.codec);
        // The gzip filter stops after the first member, so only first is expected from it; bzip2
        // and xz carry on into the second stream.
        const std::string expected = c.codec == Codec::Gzip ? first : first + second;
        EXPECT_EQ(Drain(*stack.filter), expected) << c.name;
        EXPECT_EQ(stack.filter->GetError().kind, TStreamError::kNone) << c.name;
    }
}

TEST_F(StreamsTest, TruncatedOrForeignDataGivesADecompressionError) {
    const std::string text = SampleText(6000, 4);
    for (const CodecInfo& c : kCodecs) {
        const std::string packed = Compress(c, text, c.name);
        struct Input {
            const char* what;
            std::string bytes;
        } inputs[] = {{"truncated", packed.substr(0, packed.size() / 2)},
                      {"foreign", std::string(2000, 'Q')}};
        for (const Input& in : inputs) {
            Stack stack(Write(std::string(c.name) + "." + in.what, in.bytes), c.codec);
            const std::string got = Drain(*stack.filter);
            EXPECT_LT(got.size(), text.size()) << c.name << " " << in.what;
            // Whatever came out before the error must be a true prefix of the text and shorter
            // than it.
            EXPECT_EQ(text.compare(0, got.size(), got), 0) << c.name << " " << in.what;
            const TStreamError& error = stack.filter->GetError();
            EXPECT_EQ(error.kind, TStreamError::kDecompression) << c.name << " " << in.what;
            // A decoding failure carries code 0; the detail is only in the message.
            EXPECT_EQ(error.code, 0);
            if (c.codec == Codec::Xz) {
                const std::string message = error.message.Text();
                EXPECT_EQ(message.rfind("XZ Decompression error ", 0), 0u) << message;
                // "XZ Decompression error " is 23 characters, so the rest of the message is the
                // status, which must be nonempty decimal digits.
                const std::string status = message.substr(23);
                EXPECT_FALSE(status.empty());
                EXPECT_EQ(status.find_first_not_of("0123456789"), std::string::npos) << message;
            } else {
                EXPECT_STREQ(error.message.Text(), "Decompression error") << c.name;
            }
            char byte;
            size_t length = 1;
            EXPECT_FALSE(stack.filter->Read(&byte, length)) << "a failed reader stays failed";
        }
    }
}

TEST_F(StreamsTest, SkipOnAFilterDiscardsDecompressedBytes) {
    const std::string text = SampleText(4000, 5);
    for (const CodecInfo& c : kCodecs) {
        Stack stack(Write(std::string(c.name) + ".in", Compress(c, text, c.name)), c.codec);
        // Skipping 10007 decompressed bytes lands mid-line, and the next 40 bytes must match the
        // text from there.
        ASSERT_TRUE(stack.filter->Skip(10007)) << c.name;
        char got[40];
        ASSERT_TRUE(stack.filter->ReadExact(got, sizeof got)) << c.name;
        EXPECT_EQ(std::string(got, sizeof got), text.substr(10007, sizeof got)) << c.name;
        // Fewer than text.size() bytes remain after 10047 have gone, so Skip must report failure.
        EXPECT_FALSE(stack.filter->Skip(text.size())) << c.name << ": skipping past the end";
    }
}

TEST_F(StreamsTest, FileSourceSkipIsASeekAndStopsAtTheEnd) {
    StdFile file;
    const std::string path = Write("plain", SampleText(500, 6));
    // SampleText with the same arguments rebuilds the same bytes, so its size is the file size.
    const uint64_t size = SampleText(500, 6).size();
    ASSERT_EQ(file.Open(Westring(path.c_str()), 0, StdFile::kShareNone), 0);
    CRandomFileStreamRead source(&file);
    char head[5];
    ASSERT_TRUE(source.ReadExact(head, 5));
    EXPECT_EQ(std::string(head, 5), "line ");
    // Skip on the file source moves the file position, so Tell reads size afterwards.
    ASSERT_TRUE(source.Skip(size - 5)) << "skipping to exactly the end is allowed";
    EXPECT_EQ(file.Tell(), size);
    EXPECT_EQ(source.GetError().kind, TStreamError::kNone);
    size_t length = 1;
    EXPECT_FALSE(source.Read(head, length)) << "nothing after the end";
    EXPECT_EQ(source.GetError().kind, TStreamError::kNone) << "end of file is no error";

    file.Rewind();
    ASSERT_TRUE(source.Skip(size - 3));
    // After Rewind, skipping to 3 bytes before the end and then 4 more passes the end by one. That
    // is a kFile error whose message is the path.
    EXPECT_FALSE(source.Skip(4));
    EXPECT_EQ(source.GetError().kind, TStreamError::kFile);
    EXPECT_EQ(std::string(source.GetError().message.Text()), path);
    // The position plus UINT64_MAX overflows 64 bits; it must still be treated as beyond the end.
    EXPECT_FALSE(source.Skip(UINT64_MAX)) << "a count that wraps is beyond the end too";
}

TEST_F(StreamsTest, ReadLineDropsCarriageReturnsAndReportsTheEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"", {}},
        {"x\n\ny\n", {"x", "", "y"}},
        {"c\rd\n", {"cd"}},
        {std::string(9000, 'L') + "\nz", {std::string(9000, 'L'), "z"}},
    };
    // Every CR is dropped, not only one before an LF, so "c\rd\n" reads as "cd". A final line
    // without LF still counts. The 9000-byte line is longer than the 4096-byte StdFile buffer seen
    // above and must come back whole.
    for (const Case& k : cases) {
        StdFile file;
        ASSERT_EQ(file.Open(Westring(Write("lines", k.bytes).c_str()), 0, 0), 0);
        CRandomFileStreamRead source(&file);
        // line starts as "junk", so each successful ReadLine must replace the content rather than
        // append to it. For the empty file, ReadLine is false at once.
        Estring line("junk");
        for (const std::string& expected : k.lines) {
            ASSERT_TRUE(source.ReadLine(line)) << "before " << expected.substr(0, 10);
            EXPECT_EQ(std::string(line.Text(), line.Length()), expected);
        }
        EXPECT_FALSE(source.ReadLine(line));
    }
}

// A source that hands out its bytes a few at a time, as a pipe would.
class TrickleSource : public CStreamReadBase {
public:
    explicit TrickleSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    bool Read(void* buffer, size_t& length) override {
        // Each read yields at most 7 bytes and never runs past the end. At the end m_bytes.size()
        // - m_at is zero, so length becomes 0 and Read returns false.
        length = std::min({length, size_t{7}, m_bytes.size() - m_at});
        std::memcpy(buffer, m_bytes.data() + m_at, length);
        m_at += length;
        return length > 0;
    }

private:
    std::string m_bytes;
    size_t m_at = 0;
};

TEST_F(StreamsTest, FiltersOverASourceOfShortReads) {
    // Each refill brings fewer bytes than a header holds, so many decoder
    // calls produce nothing; the filter must still hand out every byte and
    // every line, and end only at the real end.
    const std::string first = SampleText(300, 9);
    const std::string second = SampleText(5, 10);
    for (const CodecInfo& c : kCodecs) {
        const std::string packed = Compress(c, first, std::string(c.name) + "1") +
                                   Compress(c, second, std::string(c.name) + "2");
        const std::string expected = c.codec == Codec::Gzip ? first : first + second;
        {
            TrickleSource source(packed);
            const auto filter = MakeFilter(c.codec, &source);
            EXPECT_TRUE(Drain(*filter) == expected) << c.name;
        }
        TrickleSource source(packed);
        const auto filter = MakeFilter(c.codec, &source);
        std::string joined;
        Estring line;
        // Each line is rejoined with "\n". Since SampleText ends every line with one, the result
        // matches only if no line was split, merged or lost.
        for (int guard = 0; guard < 100000 && filter->ReadLine(line); ++guard)
            joined.append(line.Text(), line.Length()).push_back('\n');
        EXPECT_TRUE(joined == expected) << c.name << ": " << joined.size() << " of "
                                        << expected.size() << " bytes came as lines";
        EXPECT_EQ(filter->GetError().kind, TStreamError::kNone) << c.name;
    }
}

TEST_F(StreamsTest, ReadLineThroughAFilter) {
    const CodecInfo& gz = kCodecs[0];
    Stack stack(Write("lines.gz", Compress(gz, "one\r\ntwo\n", "lines")), gz.codec);
    Estring line;
    // The CR in "one\r\n" must not show in the line read through the gzip filter.
    ASSERT_TRUE(stack.filter->ReadLine(line));
    EXPECT_STREQ(line.Text(), "one");
    ASSERT_TRUE(stack.filter->ReadLine(line));
    EXPECT_STREQ(line.Text(), "two");
    EXPECT_FALSE(stack.filter->ReadLine(line));
}

// An xz stream whose one block asks for the dictionary that `dictionary`
// codes (byte 40 is 4 GiB); nothing follows the block header, since a decoder
// that allocates first and checks later is the fault being looked for.
std::string XzAskingForDictionary(unsigned char dictionary) {
    // Writes a 32-bit value least significant byte first.
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto crc = [](const std::string& bytes) {
        // zlib's crc32 starting from 0 is the plain CRC-32 of the bytes.
        return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                           static_cast<uInt>(bytes.size())));
    };
    const std::string flags("\x00\x01", 2); // CRC32 check
    std::string out = std::string("\xFD"
                                  "7zXZ\x00",
                                  6) +
                      flags + le32(crc(flags));
    // Header size 12 (byte 2), one filter, LZMA2 (0x21) with one property byte.
    std::string block =
        std::string("\x02\x00\x21\x01", 4) + static_cast<char>(dictionary) + std::string(3, '\0');
    // Each header is followed by the CRC-32 of its own bytes, so a decoder that checks the CRC
    // accepts it and goes on to the dictionary size.
    out += block + le32(crc(block));
    // Sixty-four zero bytes follow, so the input does not end right after the header.
    return out + std::string(64, '\0');
}

// Whatever a header says, a decoder takes no more memory than its limit; a
// stream that needs more ends in "Decompression error" before anything big
// is allocated. The counting allocator shows the peak.
TEST_F(StreamsTest, DecodersStayWithinTheirMemoryLimit) {
    // 1 << 20 is 1048576; the peaks below are given in these units.
    const uint64_t kMiB = 1 << 20;
    const std::string text = SampleText(2000, 11);
    const std::string xz6 = Compress(kCodecs[2], text, "xz6"); // 8 MiB dictionary
    const std::string bz9 = Compress(kCodecs[1], text, "bz9"); // 900 kB blocks
    const std::string gz = Compress(kCodecs[0], text, "gz");
    std::string manyBz;
    // The peak allowed for fifty streams is the same as for one, so memory may not pile up from
    // stream to stream.
    for (int i = 0; i < 50; ++i)
        manyBz += bz9;
    struct TCase {
        const char* what;
        Codec codec;
        std::string bytes;
        uint64_t limit;   // 0: the default limit
        bool decodes;     // else "Decompression error"
        uint64_t maxPeak; // what the decoder may have held at most
    } const cases[] = {
        {"xz asking for 4 GiB", Codec::Xz, XzAskingForDictionary(40), 0, false, kMiB},
        {"xz asking for 1.5 GiB", Codec::Xz, XzAskingForDictionary(37), 0, false, kMiB},
        {"xz asking for 1 GiB", Codec::Xz, XzAskingForDictionary(36), 0, false, kMiB},
        {"xz within a small limit", Codec::Xz, XzAskingForDictionary(20), 4 * kMiB, false,
         4 * kMiB},
        {"a real xz stream", Codec::Xz, xz6, 0, true, 16 * kMiB},
        {"a real xz stream over a small limit", Codec::Xz, xz6, 2 * kMiB, false, 2 * kMiB},
        {"bzip2 with the largest blocks", Codec::BZip2, bz9, 0, true, 4 * kMiB},
        {"fifty bzip2 streams one after another", Codec::BZip2, manyBz, 0, true, 4 * kMiB},
        {"bzip2 over a small limit", Codec::BZip2, bz9, kMiB, false, kMiB},
        {"gzip", Codec::Gzip, gz, 0, true, 64 * 1024},
        {"gzip over a tiny limit", Codec::Gzip, gz, 4096, false, 4096},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TrickleSource source(c.bytes);
        // The constructors always receive an explicit limit, so a case limit of 0 is turned into
        // DecoderMemoryLimit() here.
        const uint64_t limit = c.limit ? c.limit : DecoderMemoryLimit();
        std::unique_ptr<IStreamReadFilter> filter;
        // memory points into the filter object and is read only while filter still exists in this
        // iteration.
        const CDecoderMemory* memory = nullptr;
        switch (c.codec) {
        case Codec::Gzip: {
            auto f = std::make_unique<CStreamReadFilterGzip>(&source, limit);
            memory = &f->Memory();
            filter = std::move(f);
            break;
        }
        case Codec::BZip2: {
            auto f = std::make_unique<CStreamReadFilterBZip2>(&source, limit);
            memory = &f->Memory();
            filter = std::move(f);
            break;
        }
        case Codec::Xz: {
            auto f = std::make_unique<CStreamReadFilterXz>(&source, limit);
            memory = &f->Memory();
            filter = std::move(f);
            break;
        }
        }
        const std::string got = Drain(*filter);
        if (c.decodes) {
            EXPECT_EQ(filter->GetError().kind, TStreamError::kNone);
            // manyBz decodes to fifty copies of the text, so only a whole number of copies is
            // accepted.
            EXPECT_EQ(got.size() % text.size(), 0u);
        } else {
            EXPECT_EQ(filter->GetError().kind, TStreamError::kDecompression);
            EXPECT_STREQ(filter->GetError().message.Text(), "Decompression error");
        }
        // The peak is checked for refused streams as well as decoded ones, so refusing after a
        // large allocation would still fail.
        EXPECT_LE(memory->Peak(), c.maxPeak);
    }
    // The default limit itself must stay at or under 1 GiB.
    EXPECT_LE(DecoderMemoryLimit(), uint64_t(1) << 30);
}

} // namespace
