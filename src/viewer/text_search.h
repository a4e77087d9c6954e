// The viewer's search, also used by file find and its replace: the next
// (or, in reverse, the previous) place where a text stands in a byte
// source, compared in the source's encoding. For code pages the text is
// turned into the code page's bytes and compared byte by byte (a fold table
// makes that case-blind); UTF-8 compares bytes too when case matters; other
// formats, and UTF-8 without case, are decoded while searching. Hex-byte
// searches compare the bytes given. The source is read in 1 MiB pieces, so
// memory stays flat; a cancel callback is asked after each piece.
#pragma once

#include "text/search_settings.h"
#include "text/text_format.h"
#include "viewer/byte_source.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct TSearchHit {
    int64_t position = -1;
    int64_t length = 0; // bytes
    bool Found() const { return position >= 0; }
};

// The bytes a hex search text stands for: pairs of hex digits, blanks
// between bytes; a group of odd length gets a leading 0 ("A" is 0A).
std::string ParseHexBytes(std::u32string_view text);

class CTextSearch {
public:
    // False when there is nothing to search for (empty text, or a text the
    // code page cannot hold).
    [[nodiscard]] bool Prepare(std::u32string_view text, const TTextEncoding& encoding,
                               const TSearchOptions& options, int64_t textStart = 0);

    // Forward: the first hit that starts at or after from. Reverse: the last
    // hit that starts at or before from. cancelled() is asked between
    // pieces; a cancelled search finds nothing.
    TSearchHit Find(IByteSource& source, int64_t from,
                    const std::function<bool()>& cancelled = {}) const;

    bool Cancelled() const { return m_cancelled; }

private:
    enum class Mode { Bytes, FoldedBytes, Decoded };

    // Hits inside buf (bytes [base, base + n) of the source) starting in
    // [lo, hi); the first or the last of them.
    int64_t SearchPiece(IByteSource& source, const uint8_t* buf, size_t n, int64_t base, int64_t lo,
                        int64_t hi, bool last, int64_t* length) const;
    bool WholeWordAt(IByteSource& source, int64_t start, int64_t end) const;
    char32_t CharBefore(IByteSource& source, int64_t pos) const;
    char32_t CharAt(IByteSource& source, int64_t pos) const;

    Mode m_mode = Mode::Bytes;
    TTextEncoding m_encoding;
    TSearchOptions m_options;
    int64_t m_textStart = 0;
    int m_unit = 1;
    std::string m_bytes;      // Bytes, FoldedBytes (folded)
    std::u32string m_chars;   // Decoded (upper-cased when case is ignored)
    uint8_t m_fold[256] = {}; // FoldedBytes
    int64_t m_maxLength = 0;  // bytes a hit may span
    mutable bool m_cancelled = false;
};
