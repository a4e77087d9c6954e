// Loading and saving text files: every kind of file comes back byte for
// byte when it is saved without an edit, and an edit changes only itself.
#include "buffer_script.h"
#include "editor/text_load.h"
#include "editor/text_save.h"
#include "editor_fixture.h"
#include "line_by_line.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// One file's bytes, the encoding asked for, and what loading must report: the format, the line end
// kind, the line count and the number of lines that could not be decoded.
struct TRoundTrip {
    const char* name;
    std::string bytes;
    TTextEncoding wanted;
    TextFormat format; // detected or chosen
    LineEnd mode;
    int lines;
    int undecodable;
};

// The default encoding, under which the loader works out the format itself, as the kDetect cases
// show.
const TTextEncoding kDetect{};
const TTextEncoding kCp1251{TextFormat::CodePage, 1251, false};

// A final line end adds an empty line, so 'a\nb\n' has 3 lines and 'abc' has 1. A file with no
// line end reports Lf, and an empty file reports Unknown.
const TRoundTrip kRoundTrips[] = {
    {"empty", "", kDetect, TextFormat::Utf8, LineEnd::Unknown, 1, 0},
    {"one line end", "\n", kDetect, TextFormat::Utf8, LineEnd::Lf, 2, 0},
    {"lf", "a\nb\n", kDetect, TextFormat::Utf8, LineEnd::Lf, 3, 0},
    {"crlf", "a\r\nb\r\n", kDetect, TextFormat::Utf8, LineEnd::CrLf, 3, 0},
    {"cr", "a\rb\r", kDetect, TextFormat::Utf8, LineEnd::Cr, 3, 0},
    {"lf cr is two line ends", "a\n\rb", kDetect, TextFormat::Utf8, LineEnd::Mixed, 3, 0},
    {"mixed", "a\r\nb\nc\rd", kDetect, TextFormat::Utf8, LineEnd::Mixed, 4, 0},
    {"no final line end", "abc", kDetect, TextFormat::Utf8, LineEnd::Lf, 1, 0},
    {"tabs and blanks", "\tx\t\ty  \n  \t\n", kDetect, TextFormat::Utf8, LineEnd::Lf, 3, 0},
    {"utf-8", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80\n", kDetect, TextFormat::Utf8,
     LineEnd::Lf, 2, 0},
    {"invalid utf-8", "ok \xe2\x82\xac \xff\xfe bad\n\xc3(\nfine\n\xed\xa0\x80", kDetect,
     TextFormat::CodePage, LineEnd::Lf, 4, 0},
    {"invalid utf-8 read as utf-8",
     "ok \xe2\x82\xac \xff\xfe bad\n\xc3(\nfine\n\xc0\xaf",
     {TextFormat::Utf8, 0, false},
     TextFormat::Utf8,
     LineEnd::Lf,
     4,
     3},
    {"nul bytes", "a\0b\0\0c"s, kDetect, TextFormat::CodePage, LineEnd::Nul, 4, 0},
    {"utf-8 with a mark", "\xef\xbb\xbfhello\r\nworld", kDetect, TextFormat::Utf8, LineEnd::CrLf, 2,
     0},
    {"cp1251", "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0\r\n", kCp1251, TextFormat::CodePage,
     LineEnd::CrLf, 2, 0},
    {"cp1251 with an undefined byte", "a\x98z\n", kCp1251, TextFormat::CodePage, LineEnd::Lf, 2, 1},
    {"utf-16le with a mark", "\xff\xfeh\0i\0\r\0\n\0=\xd8\0\xde"s, kDetect, TextFormat::Utf16LE,
     LineEnd::CrLf, 2, 0},
    {"utf-16be with a mark", "\xfe\xff\0h\0i\0\n\0\n"s, kDetect, TextFormat::Utf16BE, LineEnd::Lf,
     3, 0},
    {"utf-16le odd last byte", "\xff\xfeh\0i\0z"s, kDetect, TextFormat::Utf16LE, LineEnd::Lf, 1, 1},
    {"utf-16le lone surrogate",
     "\xff\xfe"
     "a\0\0\xd8"
     "b\0\n\0"s,
     kDetect, TextFormat::Utf16LE, LineEnd::Lf, 2, 1},
    {"utf-32le with a mark", "\xff\xfe\0\0h\0\0\0\n\0\0\0"s, kDetect, TextFormat::Utf32LE,
     LineEnd::Lf, 2, 0},
};

class RoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(RoundTrip, LoadAndSaveGiveTheSameBytes) {
    const TRoundTrip& c = GetParam();
    TEditorTempDir dir;
    const std::string path = dir.Write("f", c.bytes);
    OXEditorBuffer buffer;
    TLoadInfo info;
    // LoadTextFile returns 0 on success or an errno value on failure.
    ASSERT_EQ(LoadTextFile(Westring(path.c_str()), c.wanted, buffer, info), 0);
    EXPECT_EQ(info.encoding.format, c.format);
    EXPECT_EQ(info.lineEnd, c.mode);
    EXPECT_EQ(buffer.LineCount(), c.lines);
    EXPECT_EQ(info.undecodableLines, c.undecodable);
    EXPECT_FALSE(buffer.Modified());
    // Unedited, the encoded buffer must reproduce the file byte for byte, with marks, mixed ends
    // and bytes that cannot be decoded all kept.
    EXPECT_EQ(EncodeBufferText(buffer), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<TRoundTrip>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// One edit script run on loaded bytes, and the exact bytes that saving must then give.
struct TEditCase {
    const char* name;
    std::string bytes;
    const char* script;
    std::string saved;
};

// Script positions are a line and a column, both counted from 0. A new line end follows the file's
// kind, CR LF in a CR LF file, and deleting the CR of 'a\r' joins the lines under b's own CR LF.
const TEditCase kEdits[] = {
    {"typing in a crlf file", "a\r\nb\r\nc", "at:1,1 type:x", "a\r\nbx\r\nc"},
    {"a new line in a crlf file", "a\r\nb\r\nc", "at:1,1 enter", "a\r\nb\r\n\r\nc"},
    {"a new line at the end", "a\nb", "at:1,1 enter type:c", "a\nb\nc"},
    {"a new line after the final terminator", "a\n", "at:1,0 type:b enter", "a\nb\n"},
    {"joining keeps the second line's end", "a\rb\r\nc", "at:0,1 del", "ab\r\nc"},
    {"mixed line ends keep their own", "a\r\nb\nc\rd", "at:1,1 enter type:X", "a\r\nb\nX\nc\rd"},
    {"deleting the last line end", "a\n", "at:1,0 back", "a"},
    {"an edit beside invalid bytes keeps them", "\xff\x80\n", "at:0,2 type:!", "\xff\x80!\n"},
};

class EditAndSave : public ::testing::TestWithParam<TEditCase> {};

TEST_P(EditAndSave, ChangesOnlyTheEdit) {
    const TEditCase& c = GetParam();
    TEditorTempDir dir;
    const std::string path = dir.Write("f", c.bytes);
    OXEditorBuffer buffer;
    TLoadInfo info;
    ASSERT_EQ(LoadTextFile(Westring(path.c_str()), TTextEncoding{}, buffer, info), 0);
    TScriptRunner runner(buffer);
    runner.Run(c.script);
    EXPECT_EQ(EncodeBufferText(buffer), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Files, EditAndSave, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<TEditCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(FileText, AnEmptyFileIsOneEmptyLineAndALineEndMakesTwo) {
    TEditorTempDir dir;
    OXEditorBuffer buffer;
    TLoadInfo info;
    // The buffer is reused across loads, and each load replaces what the one before it left.
    ASSERT_EQ(LoadTextFile(Westring(dir.Write("e", "").c_str()), kDetect, buffer, info), 0);
    EXPECT_EQ(buffer.LineCount(), 1);
    ASSERT_EQ(LoadTextFile(Westring(dir.Write("a", "a\n").c_str()), kDetect, buffer, info), 0);
    ASSERT_EQ(buffer.LineCount(), 2);
    EXPECT_EQ(buffer.LineText(0), U"a");
    EXPECT_EQ(buffer.LineText(1), U"");
}

TEST(FileText, WhatCannotBeLoadedIsAnError) {
    TEditorTempDir dir;
    OXEditorBuffer buffer;
    TLoadInfo info;
    // Every failure returns its errno, and after all three the buffer still holds a single empty
    // line.
    EXPECT_EQ(LoadTextFile(Westring((dir.Path() + "/missing").c_str()), kDetect, buffer, info),
              ENOENT);
    EXPECT_EQ(LoadTextFile(Westring(dir.Path().c_str()), kDetect, buffer, info), EISDIR);
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(LoadTextFile(Westring(fifo.c_str()), kDetect, buffer, info), EINVAL)
        << "a pipe would block";
    EXPECT_EQ(buffer.LineCount(), 1);
}

TEST(FileText, ChangingTheEncodingWritesTheSameTextInTheNewOne) {
    TEditorTempDir dir;
    OXEditorBuffer buffer;
    TLoadInfo info;
    ASSERT_EQ(
        LoadTextFile(Westring(dir.Write("f", "\xcf\xf0\xe8\n").c_str()), kCp1251, buffer, info), 0);
    // Changing the encoding only changes how the same text is written out; nothing is read again.
    buffer.SetEncoding(TTextEncoding{TextFormat::Utf8, 0, false});
    EXPECT_EQ(EncodeBufferText(buffer), "\xd0\x9f\xd1\x80\xd0\xb8\n");
    buffer.SetEncoding(TTextEncoding{TextFormat::Utf16BE, 0, true});
    // UTF-16 big-endian with a mark: FE FF comes first, then each character as two bytes, high
    // byte first. The mark and four characters give 10 bytes.
    EXPECT_EQ(EncodeBufferText(buffer), "\xfe\xff\x04\x1f\x04\x40\x04\x38\0\n"s);
}

} // namespace

namespace {

// Large files go through the whole-line UTF-8 reading; what it gives must be
// what the decoder gives line by line, across read-ahead boundaries, with a
// CR LF split between two reads, lines longer than the read-ahead, NUL and
// CR line ends, and every kind of bad sequence.
std::string MixedUtf8(size_t size, unsigned seed) {
    // '<nul>' stands in for a NUL byte, which a C string cannot hold. Index 4 is swapped for '\0'
    // when the text is built.
    static const char* const kPieces[] = {
        "plain words ",
        "\n",
        "\r\n",
        "\r",
        "<nul>",
        "caf\xc3\xa9 ",
        "\xd0\x9f\xd1\x80\xd0\xb8",
        "\xe2\x80\x94",
        "\xef\xbb\xbf",
        "\xf0\x9f\x98\x80",
        "\xff",
        "\x80",
        "\xc3",
        "\xe2\x82",
        "\xed\xa0\x80",
        "\xe0\x80\xaf",
        "\xc0\xaf",
        "\xf4\x90\x80\x80",
        "\t",
        "x",
    };
    std::string out;
    unsigned state = seed;
    while (out.size() < size) {
        // A fixed multiplier and increment give the same sequence for each seed, so a failing case
        // repeats; the higher bits of the state pick the piece.
        state = state * 1103515245u + 12345u;
        const unsigned k = (state >> 16) % (sizeof kPieces / sizeof kPieces[0]);
        if (k == 4)
            out.push_back('\0');
        else
            out += kPieces[k];
    }
    return out;
}

// Compares the loader's lines with a line-by-line decode of the same file, then checks that saving
// gives the bytes back unchanged.
void ExpectSameAsLineByLine(const std::string& bytes, const TTextEncoding& wanted) {
    TEditorTempDir dir;
    const std::string path = dir.Write("big", bytes);
    OXEditorBuffer buffer;
    TLoadInfo info;
    ASSERT_EQ(LoadTextFile(Westring(path.c_str()), wanted, buffer, info), 0);
    EXPECT_EQ(DifferenceFromLineByLine(path, wanted, buffer, info), "");
    EXPECT_EQ(EncodeBufferText(buffer), bytes);
}

TEST(FileText, LargeFilesReadLikeTheDecoderLineByLine) {
    const TTextEncoding utf8{TextFormat::Utf8, 0, false};
    for (unsigned seed : {1u, 2u, 3u})
        ExpectSameAsLineByLine(MixedUtf8(300000, seed), utf8);

    // A CR as the last byte of the first read, its LF the first of the next.
    std::string split(65535, 'a');
    split += "\r\nafter\r\n";
    // Each 70000-byte run is longer than the first read of 65536 bytes, so these lines cross read
    // boundaries, with a two-byte sequence between them.
    split += std::string(70000, 'b') + "\xd0\x96" + std::string(70000, 'c') + "\nend";
    ExpectSameAsLineByLine(split, utf8);

    // Valid text is found to be UTF-8 and read the same way.
    std::string valid;
    // When i is divisible by 3, the line is the non-ASCII one with a CR LF end; the others are
    // ASCII with LF. The text is valid UTF-8 but mixes its line ends.
    for (int i = 0; valid.size() < 200000; ++i)
        valid +=
            i % 3 ? "line of ascii text\n"
                  : "\xd0\xa1\xd1\x82\xd1\x80\xd0\xbe\xd0\xba\xd0\xb0 \xe2\x80\x94 caf\xc3\xa9\r\n";
    ExpectSameAsLineByLine(valid, kDetect);
}

} // namespace
