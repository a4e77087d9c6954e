// Syntax colours of the editor's lines. The highlighter's state at the
// start of a line is found by colouring, from the default state, the
// kRescanLines lines above it, so a block opened further up is not seen
// (and the cost of a jump does not depend on where it lands). Colours of
// single lines (for bracket matching) are kept for a chunk of lines at a
// time, so a scan that walks line by line in either direction is cheap.
#pragma once

#include "editor/editor_buffer.h"
#include "text/syntax_definition.h"

#include <map>
#include <vector>

class CSyntaxLines {
public:
    static constexpr int kRescanLines = 1000;

    CSyntaxLines(CSyntaxDefinition& syntax, const OXEditorBuffer& buffer)
        : m_syntax(syntax), m_buffer(buffer) {}

    // The state at the start of line n.
    TSyntaxState StateAt(int n);
    // The colour of each character of line n.
    const std::vector<uint8_t>& Colours(int n);
    // The text changed from line n on (INT_MAX: nothing).
    void Changed(int fromLine);

private:
    void ColourChunk(int first, int last);

    CSyntaxDefinition& m_syntax;
    const OXEditorBuffer& m_buffer;
    std::map<int, std::vector<uint8_t>> m_colours;
};
