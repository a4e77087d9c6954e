// Where the viewer's text lines begin and end, found by positions: a line
// ends at LF, CR or CR LF (LF CR is two line ends), measured in units of the
// text format (two or four bytes for UTF-16/32). A line longer than
// kMaxLine (1 MiB) is cut at every position that is a multiple of kMaxLine
// from the start of the text, so each piece is at most 1 MiB and the pieces
// are the same whichever way the viewer steps: every step reads at most
// about 2 MiB, whatever the size of the file or the length of its lines.
//
// Positions handed in are line starts (a line's first byte, or a piece's)
// unless a function says otherwise; the lowest line start is the start of
// the text (after a byte order mark).
#pragma once

#include "viewer/byte_cache.h"

#include <cstdint>

inline constexpr int64_t kMaxLine = 1048576;

struct TLineFormat {
    int unit = 1; // 1, 2 or 4 bytes
    bool bigEndian = false;
    int64_t textStart = 0; // a multiple of unit
    // The longest piece; a multiple of 4 (smaller only in tests).
    int64_t maxLine = kMaxLine;
};

class CLineStepper {
public:
    CLineStepper(CByteCache& cache, const TLineFormat& format) : m_cache(cache), m_format(format) {}

    const TLineFormat& Format() const { return m_format; }
    int64_t Size() const { return m_cache.Size(); }
    int64_t TextStart() const { return m_format.textStart; }

    // The line start after the line at p (the size at the end).
    int64_t NextLineStart(int64_t p);
    // The line start before p (p itself at the start of the text).
    int64_t PrevLineStart(int64_t p);
    // The start of the line (piece) that holds any position x; a position
    // inside a CR LF belongs to the line that pair ends.
    int64_t LineStartOf(int64_t x);

    // The first line-end unit in [from, to), or -1.
    int64_t FindEnd(int64_t from, int64_t to);
    // The last line-end unit in [to, from), or -1.
    int64_t FindEndBack(int64_t from, int64_t to);
    // Bytes of the terminator at p (a line-end unit): one unit, two for CR LF.
    int64_t TerminatorLength(int64_t p);
    // Whether a terminator ends right before p; *start is where it begins.
    bool TerminatorBefore(int64_t p, int64_t* start);

    int64_t AlignDown(int64_t x) const;
    int64_t GridFloor(int64_t x) const;

private:
    uint32_t UnitAt(int64_t p);
    bool IsPieceStart(int64_t p);

    CByteCache& m_cache;
    TLineFormat m_format;
};
