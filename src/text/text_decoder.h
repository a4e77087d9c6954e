// Decoding of file bytes into characters and encoding back, for the viewer,
// the editor, find and archive names. Decoding is strict (overlong UTF-8,
// encoded surrogates, values beyond U+10FFFF, lone UTF-16 surrogates and
// bytes a code page does not define are not text); whatever is not text
// becomes raw byte characters (raw_bytes.h), one per byte, so
// Encode(Decode(bytes)) == bytes for every input in every format.
#pragma once

#include "text/code_page.h"
#include "text/text_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What one decoding step produced: up to four characters (several only for
// raw bytes of a bad unit) from `length` bytes.
struct TDecodeStep {
    char32_t chars[4];
    uint8_t count = 0;
    uint8_t length = 0;
    bool clean = true; // false: raw bytes, an undecodable sequence
};

class CTextDecoder {
public:
    // Detect is read as UTF-8; a code page iconv does not know reads every
    // byte above 127 as a raw byte.
    explicit CTextDecoder(const TTextEncoding& encoding);

    const TTextEncoding& Encoding() const { return m_encoding; }
    int UnitWidth() const { return m_unit; }

    // One step at p, n > 0 bytes available. A sequence cut short by the end
    // of the data decodes as raw bytes.
    TDecodeStep Step(const uint8_t* p, size_t n) const;

    // The table of a code page decoder (null for the other formats and for
    // a code page iconv does not know).
    const CCodePageTable* Table() const { return m_table; }
    // Whether bytes are read one at a time through the table or as UTF-8.
    bool SingleByte() const { return m_unit == 1; }

    // The value of the unit at p (n >= UnitWidth()), for finding line ends.
    uint32_t UnitAt(const uint8_t* p) const;

    // Decodes all of [p, p+n) into out (appended); returns the number of
    // undecodable sequences met.
    size_t Decode(const uint8_t* p, size_t n, std::u32string& out) const;

private:
    TDecodeStep StepUtf8(const uint8_t* p, size_t n) const;
    TDecodeStep StepUtf16(const uint8_t* p, size_t n) const;
    TDecodeStep StepUtf32(const uint8_t* p, size_t n) const;

    TTextEncoding m_encoding;
    TextFormat m_format;
    int m_unit;
    bool m_big;
    const CCodePageTable* m_table = nullptr;
};

// Appends the bytes of one character in the encoding (raw byte characters
// give their byte back; a character a code page lacks is transliterated,
// else written as '?').
void EncodeChar(char32_t c, const TTextEncoding& encoding, std::string& out);
// The same for a text.
std::string EncodeText(std::u32string_view text, const TTextEncoding& encoding);
// A line end: each byte of terminator ("\r\n", "\n", "\r" or a NUL) as one
// unit of the format's width.
std::string EncodeTerminator(std::string_view terminator, const TTextEncoding& encoding);
