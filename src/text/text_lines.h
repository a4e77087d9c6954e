// Text files read and written line by line in a text format, for the editor
// (and anyone loading a whole text): the reader detects the format (a mark
// always wins), splits at CR LF, LF, CR or NUL and records each line's
// terminator, the file's line-end mode and the undecodable sequences; the
// writer puts the mark first (when the encoding has one) and each line's
// characters and terminator in the format. Lines are lossless: raw byte
// characters are written back as their bytes.
#pragma once

#include "foundation/std_file.h"
#include "text/text_decoder.h"

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

// Line-end codes; the file's mode uses all of them, a line only 0-3 and 5.
enum class LineEnd : int {
    CrLf = 0,
    Lf = 1,
    Cr = 2,
    Nul = 3,
    Mixed = 4,
    None = 5,
    Unknown = 6,
};

// Each of the n bytes at from becomes a character at to.
void WidenBytes(const uint8_t* from, size_t n, char32_t* to);

// The bytes of a line end ("" for None, Mixed and Unknown).
std::string_view TerminatorBytes(LineEnd end);

class CTextLineReader {
public:
    // Reads from the file's current position (its start); wanted is the
    // chosen encoding or TextFormat::Detect.
    CTextLineReader(StdFile& file, const TTextEncoding& wanted);

    const TTextEncoding& Encoding() const { return m_decoder.Encoding(); }

    // The next line without its terminator; false at the end of the file or
    // after a read error (Error()). *clean is false when the line holds raw
    // bytes.
    [[nodiscard]] bool ReadLine(std::u32string& text, LineEnd& end, bool* clean = nullptr);
    // The common case at speed: when the encoding is UTF-8 and the next
    // line ends within the bytes read ahead, the line is read. A line of
    // ASCII alone gives its bytes in ascii (valid until the next call),
    // any other its characters in text (clean as for ReadLine). NotRead,
    // with nothing read, when it must go through ReadLine (or the file
    // ended).
    enum class LineKind { NotRead, Ascii, Decoded };
    [[nodiscard]] LineKind ReadUtf8Line(std::string_view& ascii, std::u32string& text, LineEnd& end,
                                        bool* clean = nullptr);

    // Unknown before the first line, the first terminator, Mixed when they
    // differ; Lf for a file that has none at all (known at its end).
    LineEnd FileLineEnd() const;
    size_t UndecodableSequences() const { return m_undecodable; }
    // Whether the last line read ended with a terminator (so the text ends
    // with an empty line).
    bool LastLineTerminated() const { return m_lastTerminated; }
    int Error() const { return m_error; }

private:
    // Takes the plain single-byte characters at p (no line end, no start
    // of a sequence) into text; how many bytes that was.
    size_t TakeRun(const uint8_t* p, size_t n, std::u32string& text, bool* clean);
    // At least want bytes buffered unless the file ends first.
    void Fill(size_t want);
    size_t Available() const { return m_fill - m_pos; }
    // The n bytes at p (no line end among them) as UTF-8 into text.
    void DecodeUtf8(const uint8_t* p, size_t n, std::u32string& text, bool* clean);
    // The file's mode and the last-line flag after a line ending with end.
    void NoteLineEnd(LineEnd end);

    StdFile& m_file;
    CTextDecoder m_decoder{TTextEncoding{}};
    std::vector<uint8_t> m_buffer;
    size_t m_pos = 0;
    size_t m_fill = 0;
    bool m_eof = false;
    int m_error = 0;
    LineEnd m_mode = LineEnd::Unknown;
    bool m_anyLine = false;
    bool m_lastTerminated = false;
    size_t m_undecodable = 0;
    bool m_plainBytes = false; // UTF-8: ASCII bytes are the characters
};

class CTextLineWriter {
public:
    CTextLineWriter(StdFile& file, const TTextEncoding& encoding)
        : m_file(file), m_encoding(encoding) {}
    // The characters and the terminator (None: no terminator); the mark goes
    // before the first line. Returns 0 or the file's error.
    [[nodiscard]] int WriteLine(std::u32string_view text, LineEnd end);

private:
    StdFile& m_file;
    TTextEncoding m_encoding;
    bool m_started = false;
};
