// Reading text files into lines with their terminators, and writing them
// back in the same format.
#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class TempFile {
public:
    // The path is kept even if mkstemp fails; the file is then never written and later reads find
    // nothing.
    explicit TempFile(const std::string& bytes) {
        char name[] = "/tmp/ox-text-lines-XXXXXX";
        const int fd = mkstemp(name);
        m_path = name;
        if (fd >= 0) {
            EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            close(fd);
        }
    }
    // unlink removes the file when the object goes out of scope, even after a failed test.
    ~TempFile() { unlink(m_path.c_str()); }
    const std::string& Path() const { return m_path; }
    // The file is read in binary mode so that CR and NUL bytes come back untouched.
    std::string Contents() const {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string m_path;
};

struct TLine {
    std::u32string text;
    LineEnd end;
    friend bool operator==(const TLine&, const TLine&) = default;
};

std::vector<TLine> ReadAll(const std::string& bytes, const TTextEncoding& wanted,
                           LineEnd* mode = nullptr, TTextEncoding* found = nullptr,
                           size_t* bad = nullptr, bool* lastTerminated = nullptr) {
    TempFile file(bytes);
    StdFile f(Westring(file.Path().c_str()), 0, StdFile::kShareNone);
    CTextLineReader reader(f, wanted);
    std::vector<TLine> lines;
    TLine line;
    // One TLine is reused for every line; push_back stores a copy, so the next ReadLine call
    // cannot change lines already stored.
    while (reader.ReadLine(line.text, line.end))
        lines.push_back(line);
    // These values are read only after ReadLine has returned false, once every terminator in the
    // file has been seen.
    if (mode) *mode = reader.FileLineEnd();
    if (found) *found = reader.Encoding();
    if (bad) *bad = reader.UndecodableSequences();
    if (lastTerminated) *lastTerminated = reader.LastLineTerminated();
    return lines;
}

TEST(TextLineReader, TerminatorsAndMode) {
    struct TCase {
        const char* name;
        std::string bytes;
        std::vector<TLine> lines;
        LineEnd mode;
        bool lastTerminated;
    } cases[] = {
        {"crlf", "a\r\nb\r\n", {{U"a", LineEnd::CrLf}, {U"b", LineEnd::CrLf}}, LineEnd::CrLf, true},
        {"mixed",
         "a\r\nb\nc\rd",
         {{U"a", LineEnd::CrLf}, {U"b", LineEnd::Lf}, {U"c", LineEnd::Cr}, {U"d", LineEnd::None}},
         LineEnd::Mixed,
         false},
        {"lf cr ends two",
         "a\n\rb",
         {{U"a", LineEnd::Lf}, {U"", LineEnd::Cr}, {U"b", LineEnd::None}},
         LineEnd::Mixed,
         false},
        {"nul ends a line",
         std::string("a\0b", 3),
         {{U"a", LineEnd::Nul}, {U"b", LineEnd::None}},
         LineEnd::Nul,
         false},
        {"no terminator at all", "abc", {{U"abc", LineEnd::None}}, LineEnd::Lf, false},
        {"empty", "", {}, LineEnd::Unknown, false},
    };
    for (const TCase& c : cases) {
        LineEnd mode;
        bool last = false;
        EXPECT_EQ(ReadAll(c.bytes, TTextEncoding{}, &mode, nullptr, nullptr, &last), c.lines)
            << c.name;
        EXPECT_EQ(mode, c.mode) << c.name;
        EXPECT_EQ(last, c.lastTerminated) << c.name;
    }
}

TEST(TextLineReader, Utf16FileWithMarkIsReadInUnits) {
    // After the mark, 0A 01 is the single unit U+010A, not a line feed. The reader must work in
    // 16-bit units, which leaves one real LF line beside the CrLf one, hence Mixed.
    const std::string bytes("\xFF\xFE"
                            "a\0\r\0\n\0\x0A\x01\n\0",
                            12);
    LineEnd mode;
    TTextEncoding found;
    EXPECT_EQ(ReadAll(bytes, TTextEncoding{}, &mode, &found),
              (std::vector<TLine>{{U"a", LineEnd::CrLf}, {U"\u010A", LineEnd::Lf}}));
    EXPECT_EQ(found.format, TextFormat::Utf16LE);
    EXPECT_TRUE(found.bom);
    EXPECT_EQ(mode, LineEnd::Mixed);
}

TEST(TextLineReader, CountsUndecodableSequences) {
    size_t bad = 0;
    // UTF-8 is forced, so FF and FE are two undecodable bytes in the middle of the file and the
    // count is 2.
    ReadAll("ok\n\xFF\xFEz\n", TTextEncoding{TextFormat::Utf8, 0, false}, nullptr, nullptr, &bad);
    EXPECT_EQ(bad, 2u);
}

TEST(TextLineWriter, WritesWhatWasReadByteForByte) {
    const std::string inputs[] = {
        std::string("\xFF\xFE"
                    "a\0\r\0\n\0b\0",
                    10),
        "caf\xE9\r\nna\xEFve\nend",
        "bad \xC3 utf8\n\xED\xA0\x80\n",
    };
    for (const std::string& input : inputs) {
        TempFile in(input);
        TempFile out("");
        StdFile r(Westring(in.Path().c_str()), 0, StdFile::kShareNone);
        // Encoding() is used before the first ReadLine, so the constructor must already have
        // detected the format and mark.
        CTextLineReader reader(r, TTextEncoding{});
        {
            StdFile w(Westring(out.Path().c_str()), StdFile::kWrite, StdFile::kShareNone);
            CTextLineWriter writer(w, reader.Encoding());
            std::u32string text;
            LineEnd end;
            while (reader.ReadLine(text, end))
                ASSERT_EQ(writer.WriteLine(text, end), 0);
            // Close returns 0 on success; a failure here would leave the comparison below
            // meaningless.
            ASSERT_EQ(w.Close(), 0);
        }
        EXPECT_EQ(out.Contents(), input);
    }
}

TEST(TextLineWriter, Utf16CrLfAndMarkOnce) {
    TempFile out("");
    {
        StdFile w(Westring(out.Path().c_str()), StdFile::kWrite, StdFile::kShareNone);
        // The mark must be written once, before the first line only. U+1F600 is written as the
        // surrogate pair 3D D8 00 DE, and LineEnd::None adds no terminator.
        CTextLineWriter writer(w, TTextEncoding{TextFormat::Utf16LE, 0, true});
        ASSERT_EQ(writer.WriteLine(U"A", LineEnd::CrLf), 0);
        ASSERT_EQ(writer.WriteLine(U"\U0001F600", LineEnd::None), 0);
        ASSERT_EQ(w.Close(), 0);
    }
    EXPECT_EQ(out.Contents(), std::string("\xFF\xFE"
                                          "A\0\r\0\n\0\x3D\xD8\x00\xDE",
                                          12));
}

} // namespace
