// A plain model of where the viewer's lines start, for checking the line
// stepper: split at CR LF, LF or CR (in units of the format), then cut every
// line longer than maxLine at each position that is a multiple of maxLine
// from the start of the text.
#pragma once

#include "viewer/line_stepper.h"

#include <cstdint>
#include <string>
#include <vector>

inline uint32_t ReferenceUnit(const std::string& b, int64_t p, const TLineFormat& f) {
    uint32_t u = 0;
    for (int i = 0; i < f.unit; ++i) {
        const uint8_t byte = static_cast<uint8_t>(b[static_cast<size_t>(p + i)]);
        u |= static_cast<uint32_t>(byte) << (8 * (f.bigEndian ? f.unit - 1 - i : i));
    }
    return u;
}

inline std::vector<int64_t> ReferenceLineStarts(const std::string& bytes, const TLineFormat& f) {
    const int64_t size = static_cast<int64_t>(bytes.size());
    std::vector<int64_t> starts;
    int64_t s = f.textStart;
    while (s < size) {
        // The line's end (its terminator) and the next line's start.
        int64_t e = s, next = size;
        while (e + f.unit <= size) {
            const uint32_t u = ReferenceUnit(bytes, e, f);
            if (u == 10 || u == 13) {
                next = e + f.unit;
                if (u == 13 && next + f.unit <= size && ReferenceUnit(bytes, next, f) == 10)
                    next += f.unit;
                break;
            }
            e += f.unit;
        }
        if (e + f.unit > size) e = size; // no terminator: the line runs to the end
        starts.push_back(s);
        if (e - s > f.maxLine)
            for (int64_t g = s - (s - f.textStart) % f.maxLine + f.maxLine; g < e; g += f.maxLine)
                starts.push_back(g);
        s = next;
    }
    return starts;
}
