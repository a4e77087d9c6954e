// One text line of the viewer, decoded: its characters with the byte offset
// of each, and where its screen rows begin. A tab runs to the next multiple
// of the tab width, counted from the start of its row; every other
// character takes one cell. With wrap on, a row ends before the character
// that would pass the width.
#pragma once

#include "text/text_decoder.h"
#include "viewer/byte_cache.h"

#include <cstdint>
#include <string>
#include <vector>

struct TViewLine {
    int64_t start = 0;   // line start
    int64_t textEnd = 0; // where its characters end (its terminator)
    int64_t next = 0;    // the next line start
    std::u32string chars;
    // chars.size() + 1 entries: each character's byte from start, then textEnd's.
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> rows; // first character of each screen row

    // The byte position of character i (i == chars.size(): textEnd).
    int64_t At(size_t i) const { return start + offsets[i]; }
};

// Decodes [start, textEnd) of the cache.
void DecodeViewLine(CByteCache& cache, const CTextDecoder& decoder, TViewLine& line);

// Fills line.rows for a text area `width` cells wide.
void LayOutRows(TViewLine& line, int width, int tabWidth, bool wrap);

// Cells a character takes at a column.
int CharCells(char32_t c, int column, int tabWidth);

// The row of the line that holds byte position pos.
size_t RowOfPosition(const TViewLine& line, int64_t pos);
// The column of character index i counted from the start of its row.
int ColumnOf(const TViewLine& line, size_t i, int tabWidth);
