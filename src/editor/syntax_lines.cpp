/*
 * Finds the highlighter's state by recolouring a bounded window of lines above the wanted line.
 * Per-line colours are cached in a map that is filled one chunk at a time and emptied from a
 * changed line downward.
 */
#include "editor/syntax_lines.h"

#include <algorithm>

namespace {
constexpr int kChunk = 256;
constexpr size_t kKeptLines = 8 * kChunk;
} // namespace

TSyntaxState CSyntaxLines::StateAt(int n) {
    m_syntax.ResetState();
    std::vector<uint8_t> attrs;
    for (int k = std::max(0, n - kRescanLines); k < n && k < m_buffer.LineCount(); ++k) {
        const std::u32string_view text = m_buffer.LineText(k);
        attrs.resize(text.size());
        m_syntax.ColourChars(text.data(), text.size(), attrs.data());
    }
    return m_syntax.GetState();
}

void CSyntaxLines::ColourChunk(int first, int last) {
    // Once more than 2048 lines are cached, the whole cache is dropped rather than trimmed.
    if (m_colours.size() > kKeptLines) m_colours.clear();
    m_syntax.SetState(StateAt(first));
    for (int k = first; k <= last; ++k) {
        const std::u32string_view text = m_buffer.LineText(k);
        std::vector<uint8_t>& attrs = m_colours[k];
        attrs.assign(text.size(), m_syntax.BaseColour());
        m_syntax.ColourChars(text.data(), text.size(), attrs.data());
    }
}

const std::vector<uint8_t>& CSyntaxLines::Colours(int n) {
    auto it = m_colours.find(n);
    if (it == m_colours.end()) {
        ColourChunk(std::max(0, n - kChunk), std::min(m_buffer.LineCount() - 1, n + kChunk));
        it = m_colours.find(n);
    }
    return it->second;
}

void CSyntaxLines::Changed(int fromLine) {
    m_colours.erase(m_colours.lower_bound(fromLine), m_colours.end());
}
