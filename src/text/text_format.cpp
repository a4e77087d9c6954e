/*
 * Maps each text format to its unit width, its byte order, its byte order mark and its status-line
 * name, and picks the code page for single-byte text from the options. Each switch covers every
 * enumerator, and the return after it handles a value outside them.
 */
#include "text/text_format.h"

#include "foundation/options.h"

int UnitWidth(TextFormat format) {
    switch (format) {
    case TextFormat::Utf32LE:
    case TextFormat::Utf32BE:
        return 4;
    case TextFormat::Utf16LE:
    case TextFormat::Utf16BE:
        return 2;
    case TextFormat::Utf8:
    case TextFormat::CodePage:
    case TextFormat::Detect:
        return 1;
    }
    return 1;
}

bool IsBigEndian(TextFormat format) {
    return format == TextFormat::Utf32BE || format == TextFormat::Utf16BE;
}

std::string ByteOrderMark(TextFormat format) {
    switch (format) {
    case TextFormat::Utf32LE:
        // The explicit length 4 is needed because the literal holds NUL bytes, and building from a
        // plain char pointer would stop at the first one.
        return std::string("\xFF\xFE\x00\x00", 4);
    case TextFormat::Utf32BE:
        return std::string("\x00\x00\xFE\xFF", 4);
    case TextFormat::Utf16LE:
        return "\xFF\xFE";
    case TextFormat::Utf16BE:
        return "\xFE\xFF";
    case TextFormat::Utf8:
        return "\xEF\xBB\xBF";
    case TextFormat::CodePage:
    case TextFormat::Detect:
        return {};
    }
    return {};
}

std::string EncodingName(const TTextEncoding& encoding) {
    switch (encoding.format) {
    case TextFormat::Utf32LE:
    case TextFormat::Utf32BE:
        return "UTF-32";
    case TextFormat::Utf16LE:
    case TextFormat::Utf16BE:
        return "UTF-16";
    case TextFormat::Utf8:
        return "UTF-8";
    case TextFormat::CodePage:
        return "CP" + std::to_string(encoding.codePage);
    case TextFormat::Detect:
        return {};
    }
    return {};
}

int DefaultTextCodePage() {
    // A value of zero or below means the setting is not configured, so the next one is tried.
    if (Options().TextCodePage > 0) return Options().TextCodePage;
    if (Options().CodePage > 0) return Options().CodePage;
    return 1252;
}
