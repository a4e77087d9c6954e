// Single-byte code pages: the iconv conversions of whole texts (BytesToWide,
// WideToBytes) and the 256-entry table each code page gets once per process
// for reading and writing one byte at a time. Names given to iconv are those
// of CodePageName (foundation): "KOI8-R" for 878 and 20866, "ISO-8859-1" for
// 819, "CP<n>" otherwise.
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <array>
#include <cstdint>
#include <unordered_map>

// Bytes in a code page to wide text; a byte that does not convert becomes
// U+2302 and clears *clean. False (and empty text) when the code page cannot
// be opened.
bool BytesToWide(const char* bytes, int count, int codePage, Westring& out, bool* clean = nullptr);
// Wide text to a code page with transliteration; empty when the code page
// cannot be opened.
Estring WideToBytes(const Westring& text, int codePage);

class CCodePageTable {
public:
    // The table of a code page, built on first use and kept; null when iconv
    // does not know the code page. Thread-safe.
    static const CCodePageTable* Get(int codePage);

    int CodePage() const { return m_codePage; }
    // The character of a byte: 0 for NUL, a raw byte character (raw_bytes.h)
    // for a byte the code page does not define.
    char32_t ToWide(uint8_t b) const { return m_toWide[b]; }
    // The byte of a character, or -1 when the code page has none.
    int FromWide(char32_t c) const;
    // The byte of the same letter in the other case (upper case when there
    // is one), for case-blind search; the byte itself otherwise.
    uint8_t FoldCase(uint8_t b) const { return m_fold[b]; }

private:
    explicit CCodePageTable(int codePage) : m_codePage(codePage) {}
    bool Build();

    int m_codePage;
    std::array<char32_t, 256> m_toWide{};
    std::array<uint8_t, 256> m_fold{};
    std::unordered_map<char32_t, uint8_t> m_fromWide;
};
