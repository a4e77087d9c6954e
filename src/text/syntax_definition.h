// A syntax definition: the elements of every section of "syntax.ini" whose
// file mask matches the file being shown, and the highlighter that colours
// one line at a time. The only state carried from line to line is the
// context stack (the open blocks), which GetState/SetState copy out and back
// so that the viewer can cache it by file position and the editor can
// rebuild it from a line above. A definition without a matching section is
// inactive and colours everything in the base colour.
//
//   CSyntaxDefinition syntax;
//   syntax.SetBaseColour(0x1B);
//   syntax.Load(L"/src/main.c", SyntaxFilePath());
//   syntax.ResetState();
//   for (each line) syntax.ColourChars(line.data(), line.size(), attrs.data());
#pragma once

#include "console/cell.h"
#include "foundation/westring.h"
#include "text/syntax_elements.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The open blocks, innermost last (indexes into the definition's blocks).
// Valid only for the definition (and the load) that made it.
using TSyntaxState = std::vector<uint16_t>;

// Deepest nesting kept; a block opened deeper is coloured but not entered.
inline constexpr size_t kSyntaxMaxDepth = 64;
// Elements of one kind kept from a definition (the rest are ignored), so
// that no file, however large or self-including, costs without bound.
inline constexpr size_t kSyntaxMaxElements = 4096;

class CSyntaxDefinition {
public:
    // Reads a file whole into contents; false when it cannot.
    using TFileReader = std::function<bool(const std::string& path, std::string& contents)>;

    CSyntaxDefinition();
    ~CSyntaxDefinition();
    CSyntaxDefinition(const CSyntaxDefinition&) = delete;
    CSyntaxDefinition& operator=(const CSyntaxDefinition&) = delete;

    // Clears the definition, reads syntaxFile (and its !include files) and
    // keeps the elements of the sections whose mask matches fileName (its
    // name and, when it exists, its properties). Returns Active(). A missing
    // file leaves the definition inactive.
    bool Load(const Westring& fileName, const std::string& syntaxFile);
    bool Load(const Westring& fileName, const std::string& syntaxFile, const TFileReader& reader);
    void Clear();

    bool Active() const { return m_active; }
    // Names of the matching sections, in file order.
    const std::vector<std::u32string>& SectionNames() const { return m_sections; }

    // The colour of plain text (default 7); element colours that give only a
    // foreground take this background.
    void SetBaseColour(uint8_t attr);
    uint8_t BaseColour() const { return m_base; }

    void ResetState() { m_stack.clear(); }
    const TSyntaxState& GetState() const { return m_stack; }
    void SetState(const TSyntaxState& state);

    // Colours one line (attrs[i] for text[i], no line end in text) from the
    // current state and leaves the state at the end of the line.
    void ColourChars(const char32_t* text, size_t n, uint8_t* attrs);
    // The same into cells: tabs expanded to the next multiple of tabWidth,
    // characters 7 and 8 shown as blanks.
    void ColourLine(std::u32string_view line, std::vector<TCell>& cells, int tabWidth);

private:
    friend class CSyntaxReader;

    void Finish();
    void ResolveColours();
    // The context an element is admitted in: 0 the default state, 1 inside
    // a block without a name, then one per state name.
    int ContextId() const { return m_stack.empty() ? 0 : m_blockContext[m_stack.back()]; }
    const CWordChars* WordSet(int context) const;
    void Push(size_t block);
    void EndOfLine();
    int FindState(const std::u32string& upperName) const;
    void ColourWord(const char32_t* text, size_t from, size_t to, int context, uint8_t* attrs);

    bool m_active = false;
    uint8_t m_base = 7;
    std::vector<std::u32string> m_sections;
    std::map<std::u32string, std::u32string> m_classes; // upper-cased name -> spec text
    std::vector<std::unique_ptr<CWordChars>> m_wordChars;
    std::vector<std::unique_ptr<SyntaxWordList>> m_wordLists;
    std::vector<std::unique_ptr<SyntaxSymbolList>> m_symbolLists;
    std::vector<std::unique_ptr<SyntaxNumber>> m_numbers;
    std::vector<std::unique_ptr<CSyntaxElement>> m_blocks;
    std::vector<std::unique_ptr<CSyntaxStateChange>> m_changes;
    char32_t m_escape = 0;
    // Blocks and state changes that can start with a character (< 256),
    // and those that can start with any other character.
    std::vector<std::vector<uint16_t>> m_blockStarts;
    std::vector<uint16_t> m_blockStartsWide;
    std::vector<std::vector<uint16_t>> m_changeStarts;
    std::vector<uint16_t> m_changeStartsWide;
    std::vector<int> m_blockContext; // by block
    CWordChars m_fallbackWords;
    TSyntaxState m_stack;
};

// Where "syntax.ini" is: set once by the program at start-up.
void SetSyntaxFilePath(std::string path);
const std::string& SyntaxFilePath();
