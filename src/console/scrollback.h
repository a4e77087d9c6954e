// CScrollback: the command-output scroll-back store, owned by the console.
// Lines that leave the top of the screen are kept here as cells (character
// and attribute), oldest first, each as wide as the screen was when it left.
// Producers: teletype output and, later, the terminal emulation, both
// through LineScrolledOff, which records only while recording is on (the
// ConsoleScrollback setting). Readers (the scroll-back viewer) may append
// the lines of the current screen for a while and remove them again.
// Invariant: every stored line holds exactly the cells it was given.
#pragma once

#include "console/cell.h"

#include <cstddef>
#include <deque>
#include <vector>

class CScrollback {
public:
    // Whether lines leaving the screen are kept (off: they are lost).
    void SetRecording(bool on) { m_recording = on; }
    bool Recording() const { return m_recording; }

    // A line leaves the top of the screen: kept while recording.
    void LineScrolledOff(const TCell* cells, int count);
    // Appends a line whatever the recording switch says.
    void Append(const TCell* cells, int count);
    // Removes the newest n lines (all when there are fewer).
    void RemoveLast(size_t n);
    void Clear() { m_lines.clear(); }

    size_t Count() const { return m_lines.size(); }
    // Line i, 0 = the oldest.
    const std::vector<TCell>& Line(size_t i) const { return m_lines[i]; }

private:
    std::deque<std::vector<TCell>> m_lines;
    bool m_recording = true;
};
