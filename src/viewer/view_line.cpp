/*
 * Turns a byte span of the file into characters and screen rows. DecodeViewLine fills chars and
 * offsets from the byte cache through the decoder. LayOutRows then splits those characters into
 * rows by cell count. RowOfPosition and ColumnOf map byte positions and character indexes back
 * onto those rows. Layout needs chars filled first, and both lookups need rows filled.
 */
#include "viewer/view_line.h"

#include <algorithm>

void DecodeViewLine(CByteCache& cache, const CTextDecoder& decoder, TViewLine& line) {
    // A textEnd before start gives an empty line rather than a huge unsigned size.
    const size_t n = static_cast<size_t>(std::max<int64_t>(0, line.textEnd - line.start));
    std::vector<uint8_t> bytes(n);
    // The cache may return fewer bytes than asked, and everything after works only on what came
    // back.
    bytes.resize(cache.Read(line.start, bytes.data(), n));
    // At most one character per byte: fill in place, then cut to size.
    line.chars.resize(bytes.size());
    line.offsets.resize(bytes.size() + 1);
    const TextFormat format = decoder.Encoding().format;
    // In UTF-8 or undetected text a byte under 0x80 is its own character, so the decoder is
    // skipped for it.
    const bool asciiFast = format == TextFormat::Utf8 || format == TextFormat::Detect;
    char32_t* chars = line.chars.data();
    uint32_t* offsets = line.offsets.data();
    size_t count = 0;
    size_t i = 0;
    // With a table, the whole line is done here and i ends at bytes.size(), so the loop below does
    // nothing. A code page without a table falls through to the decoder.
    if (const CCodePageTable* table = format == TextFormat::CodePage
                                          ? CCodePageTable::Get(decoder.Encoding().codePage)
                                          : nullptr) {
        // One byte, one character: straight through the table.
        for (; i < bytes.size(); ++i, ++count) {
            chars[count] = table->ToWide(bytes[i]);
            offsets[count] = static_cast<uint32_t>(i);
        }
    }
    while (i < bytes.size()) {
        if (asciiFast && bytes[i] < 0x80) {
            chars[count] = bytes[i];
            offsets[count++] = static_cast<uint32_t>(i++);
            continue;
        }
        // One decoder step may give several characters. Each gets byte i plus its index; for
        // example, two characters at byte 10 get offsets 10 and 11, while a single character gets
        // offset 10.
        const TDecodeStep s = decoder.Step(bytes.data() + i, bytes.size() - i);
        for (int c = 0; c < s.count; ++c) {
            chars[count] = s.chars[c];
            offsets[count++] = static_cast<uint32_t>(i) + (s.count > 1 ? c : 0);
        }
        i += s.length;
    }
    // A read that came up short (an error, the file shrank) ends the line there.
    offsets[count] = static_cast<uint32_t>(i);
    // chars was sized to the byte count as an upper bound and is cut here to what was decoded.
    line.chars.resize(count);
    line.offsets.resize(count + 1);
}

int CharCells(char32_t c, int column, int tabWidth) {
    // For example, with tab width 8 a tab at column 5 takes 3 cells, and at column 8 it takes 8.
    if (c == U'\t') return tabWidth - column % tabWidth;
    return 1;
}

void LayOutRows(TViewLine& line, int width, int tabWidth, bool wrap) {
    // One row starting at character 0 always exists. That is the whole layout when wrap is off or
    // the width is not positive.
    line.rows.assign(1, 0);
    if (!wrap || width <= 0) return;
    int column = 0;
    const size_t n = line.chars.size();
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = line.chars[i];
        if (c != U'\t') {
            // A character wraps only once the row is full. For example, width 4 and "abcde" give
            // rows starting at 0 and 4.
            if (column >= width) {
                line.rows.push_back(static_cast<uint32_t>(i));
                column = 0;
            }
            ++column;
            continue;
        }
        // A tab at column 0 never wraps, even if it is wider than the row. Elsewhere it starts a
        // new row when its cells would pass the width, and its cells are counted again from column
        // 0 there.
        if (column > 0 && column + CharCells(c, column, tabWidth) > width) {
            line.rows.push_back(static_cast<uint32_t>(i));
            column = 0;
        }
        column += CharCells(c, column, tabWidth);
    }
}

size_t RowOfPosition(const TViewLine& line, int64_t pos) {
    size_t row = 0;
    for (size_t r = 1; r < line.rows.size(); ++r)
        if (line.At(line.rows[r]) <= pos) row = r;
    return row;
}

int ColumnOf(const TViewLine& line, size_t i, int tabWidth) {
    size_t from = 0;
    for (uint32_t r : line.rows)
        if (r <= i) from = r;
    int column = 0;
    // An index past the characters is counted only up to their end.
    for (size_t k = from; k < i && k < line.chars.size(); ++k)
        column += CharCells(line.chars[k], column, tabWidth);
    return column;
}
