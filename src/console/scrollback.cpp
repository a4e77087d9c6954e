/*
 * Stores lines leaving the screen as cell vectors, oldest first; a count of zero or less stores an
 * empty line.
 */
#include "console/scrollback.h"

void CScrollback::LineScrolledOff(const TCell* cells, int count) {
    if (m_recording) Append(cells, count);
}

void CScrollback::Append(const TCell* cells, int count) {
    m_lines.emplace_back(cells, cells + (count > 0 ? count : 0));
}

void CScrollback::RemoveLast(size_t n) {
    m_lines.resize(n >= m_lines.size() ? 0 : m_lines.size() - n);
}
