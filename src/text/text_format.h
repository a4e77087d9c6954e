// Text formats of files: the six formats a file's bytes can be read in
// (UTF-32 and UTF-16 in both byte orders, UTF-8, a single-byte code page)
// plus "not yet known", with the code page number and the byte order mark
// kept beside the format. The numbers of TextFormat are stored in viewer and
// editor state and never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class TextFormat : int {
    Utf32LE = 0,
    Utf32BE = 1,
    Utf16LE = 2,
    Utf16BE = 3,
    Utf8 = 4,
    CodePage = 5,
    Detect = 6,
};

struct TTextEncoding {
    TextFormat format = TextFormat::Detect;
    int codePage = 0; // used by TextFormat::CodePage
    bool bom = false; // the file has (and is written with) a byte order mark
    friend bool operator==(const TTextEncoding&, const TTextEncoding&) = default;
};

// Bytes of one unit: 4, 2 or 1 (1 also for Detect).
int UnitWidth(TextFormat format);
// Formats 1 and 3 hold their units most significant byte first.
bool IsBigEndian(TextFormat format);
// The byte order mark of a format (empty for code pages and Detect).
std::string ByteOrderMark(TextFormat format);

// Status-line name: "UTF-32", "UTF-16", "UTF-8", "CP<n>" ("" for Detect).
std::string EncodingName(const TTextEncoding& encoding);

// The code page a file detected as single-byte text is read in: the
// configured text code page, else the configured system code page, else 1252.
int DefaultTextCodePage();
