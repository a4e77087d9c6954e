/*
 * Steps through a file's lines for the viewer in a fixed unit width and byte order, reading
 * through the byte cache. Lines longer than maxLine are cut into pieces on a grid counted from
 * textStart, so no step scans much more than one piece. NextLineStart and PrevLineStart make the
 * moves, and LineStartOf maps any position to the start of its line or piece. They search bounded
 * windows with FindEnd and FindEndBack, and use TerminatorBefore to treat CR LF as one terminator.
 */
#include "viewer/line_stepper.h"

#include <algorithm>

namespace {

constexpr uint32_t kLF = 10;
constexpr uint32_t kCR = 13;

bool IsEnd(uint32_t u) {
    return u == kLF || u == kCR;
}

} // namespace

uint32_t CLineStepper::UnitAt(int64_t p) {
    uint8_t b[4] = {};
    const int w = m_format.unit;
    // A partial unit at the end gives all ones, which matches no line end.
    if (m_cache.Read(p, b, static_cast<size_t>(w)) < static_cast<size_t>(w)) return 0xFFFFFFFF;
    switch (w) {
    case 4:
        return m_format.bigEndian
                   ? (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3])
                   : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]);
    case 2:
        return m_format.bigEndian ? (uint32_t(b[0]) << 8 | b[1]) : (uint32_t(b[1]) << 8 | b[0]);
    default:
        return b[0];
    }
}

int64_t CLineStepper::AlignDown(int64_t x) const {
    if (x <= m_format.textStart) return m_format.textStart;
    // Units are counted from textStart, not from 0. Example: textStart 2, unit 2 and x 7 give 6.
    return x - (x - m_format.textStart) % m_format.unit;
}

int64_t CLineStepper::GridFloor(int64_t x) const {
    if (x <= m_format.textStart) return m_format.textStart;
    // Example: maxLine 100, textStart 3 and x 250 give 203.
    return x - (x - m_format.textStart) % m_format.maxLine;
}

int64_t CLineStepper::FindEnd(int64_t from, int64_t to) {
    to = std::min(to, Size());
    // Single-byte text is scanned span by span straight from the cache blocks.
    if (m_format.unit == 1) {
        int64_t p = from;
        while (p < to) {
            const auto span = m_cache.Span(p);
            // Returns -1 when the source delivers no bytes where the size says there are some.
            if (span.second == 0) return -1;
            const size_t n =
                static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(span.second), to - p));
            for (size_t i = 0; i < n; ++i)
                if (span.first[i] == kLF || span.first[i] == kCR)
                    return p + static_cast<int64_t>(i);
            p += static_cast<int64_t>(n);
        }
        return -1;
    }
    // Wider units are read one at a time, and a partial unit before `to` is never examined.
    for (int64_t p = from; p + m_format.unit <= to; p += m_format.unit)
        if (IsEnd(UnitAt(p))) return p;
    return -1;
}

int64_t CLineStepper::FindEndBack(int64_t from, int64_t to) {
    to = std::max(to, m_format.textStart);
    from = std::min(from, Size());
    if (m_format.unit == 1) {
        int64_t p = from;
        while (p > to) {
            const auto span = m_cache.SpanBefore(p);
            if (span.second == 0) return -1;
            const size_t n =
                static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(span.second), p - to));
            for (size_t i = 1; i <= n; ++i) {
                const uint8_t b = span.first[span.second - i];
                if (b == kLF || b == kCR) return p - static_cast<int64_t>(i);
            }
            p -= static_cast<int64_t>(n);
        }
        return -1;
    }
    // The search starts at the last whole unit that ends at or before from.
    for (int64_t p = AlignDown(from) - m_format.unit; p >= to; p -= m_format.unit)
        if (p + m_format.unit <= from && IsEnd(UnitAt(p))) return p;
    return -1;
}

int64_t CLineStepper::TerminatorLength(int64_t p) {
    const int w = m_format.unit;
    // A CR followed by an LF counts as one two-unit terminator, and the size check keeps the LF
    // inside the file.
    if (UnitAt(p) == kCR && p + 2 * w <= Size() && UnitAt(p + w) == kLF) return 2 * w;
    return w;
}

bool CLineStepper::TerminatorBefore(int64_t p, int64_t* start) {
    const int w = m_format.unit;
    // A whole, aligned unit must come before p.
    if (p - w < m_format.textStart || (p - m_format.textStart) % w != 0) return false;
    const uint32_t u = UnitAt(p - w);
    if (u == kLF) {
        *start = (p - 2 * w >= m_format.textStart && UnitAt(p - 2 * w) == kCR) ? p - 2 * w : p - w;
        return true;
    }
    if (u == kCR) {
        *start = p - w;
        return true;
    }
    return false;
}

bool CLineStepper::IsPieceStart(int64_t p) {
    int64_t t;
    // Piece starts lie on the grid but not directly after a terminator, because those are real
    // line starts.
    return p > m_format.textStart && (p - m_format.textStart) % m_format.maxLine == 0 &&
           !TerminatorBefore(p, &t);
}

int64_t CLineStepper::NextLineStart(int64_t p) {
    const int64_t size = Size();
    if (p >= size) return size;
    if (IsPieceStart(p)) {
        // Inside a long line: the piece runs to a line end or the next cut.
        // A line end right at the cut ends the line there: no cut.
        const int64_t cut = p + m_format.maxLine;
        // The search runs one unit past the cut so that a terminator exactly at the cut is found.
        // With maxLine 100, a piece at 200 and an LF at 300, the next line starts at 301.
        const int64_t e = FindEnd(p, std::min(size, cut + m_format.unit));
        return e >= 0 ? e + TerminatorLength(e) : std::min(size, cut);
    }
    const int64_t e = FindEnd(p, std::min(size, p + m_format.maxLine + m_format.unit));
    if (e >= 0) return e + TerminatorLength(e);
    if (size <= p + m_format.maxLine) return size;
    // Example: textStart 0, maxLine 100 and p 150 give 200.
    return GridFloor(p) + m_format.maxLine; // the first cut after p
}

int64_t CLineStepper::LineStartOf(int64_t x) {
    const int64_t size = Size();
    const int w = m_format.unit;
    x = AlignDown(std::min(x, size));
    if (x <= m_format.textStart) return m_format.textStart;
    // The LF of a CR LF belongs to the line the pair ends.
    if (x < size && UnitAt(x) == kLF && UnitAt(x - w) == kCR) x -= w;
    if (x <= m_format.textStart) return m_format.textStart;
    // The backward search covers at most one piece plus one unit.
    const int64_t window = std::max(m_format.textStart, x - m_format.maxLine - w);
    const int64_t back = FindEndBack(x, window);
    // A line end belongs to the last piece before it: cuts lie inside lines.
    const bool atEnd = x < size && IsEnd(UnitAt(x));
    // For a terminator at x the grid is taken from the unit before, so a terminator right on a cut
    // belongs to the piece before it.
    const int64_t grid = atEnd ? GridFloor(x - w) : GridFloor(x);
    // No terminator in a full window means x is inside a long line, so its piece on the grid is
    // the answer.
    if (back < 0 && window > m_format.textStart) return grid; // a long line
    const int64_t s = back >= 0 ? back + w : m_format.textStart;
    // An x more than a piece past the line start lies in a later piece.
    if (x - s > m_format.maxLine) return std::max(s, grid);
    // Is the line longer than a piece? Only its end can tell.
    if (FindEnd(x, std::min(size, s + m_format.maxLine + w)) >= 0 || size - s <= m_format.maxLine)
        return s;
    return std::max(s, grid);
}

int64_t CLineStepper::PrevLineStart(int64_t p) {
    if (p <= m_format.textStart) return m_format.textStart;
    // Past a partial unit at the end: the line that holds it.
    if (AlignDown(p) != p) return LineStartOf(AlignDown(p));
    int64_t t;
    // With a terminator just before p, the previous line is the one it ends, found from the
    // terminator's first unit.
    if (TerminatorBefore(p, &t)) return LineStartOf(t);
    // Otherwise p is a piece start, and the unit before it lies in the previous piece.
    return LineStartOf(p - m_format.unit);
}
