// The parts of a syntax definition: the state list an element applies in
// (CSyntaxContext), the blocks that open and close across characters
// (literal strings, line comments, block comments and named states), the
// state changes, and the word, keyword, symbol and number rules. Texts are
// compared character by character at a position; with the "i" option
// without regard to case. Element colours are kept as the class text of the
// definition line and resolved once loading is done.
#pragma once

#include "text/colour_text.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CSyntaxContext {
public:
    // The text between the parentheses of a key; hasList false when the key
    // had none (the element then applies in the default state only).
    void Parse(std::u32string_view list, bool hasList);
    const std::u32string& Text() const { return m_text; }
    bool InDefault() const { return m_inDefault; }
    bool Everywhere() const { return m_everywhere; }
    const std::vector<std::u32string>& Names() const { return m_names; }

private:
    bool m_inDefault = true;
    bool m_everywhere = false;
    std::vector<std::u32string> m_names; // upper-cased
    std::u32string m_text;
};

struct TSyntaxOptions {
    bool ignoreCase = false; // "i"
    bool lineEnd = false;    // "l": ends at the end of the line at the latest
    bool wordEnd = false;    // "w": ends at the first character that is not a word character
};

enum class SyntaxElementKind { LiteralString, LineComment, Block, StateChange };

class CSyntaxElement {
public:
    virtual ~CSyntaxElement() = default;
    // Length matched at text[pos] (0: no match).
    virtual size_t MatchStart(const char32_t* text, size_t pos, size_t n) const = 0;
    virtual size_t MatchEnd(const char32_t* text, size_t pos, size_t n) const = 0;
    virtual SyntaxElementKind Kind() const = 0;
    // The characters a match can start with (both cases with "i"); empty
    // when it can never match.
    virtual std::u32string FirstChars() const = 0;

    CSyntaxContext context;
    TSyntaxOptions options;
    std::u32string colourClass;
    uint8_t attr = 7;
    std::u32string name;      // named states only; upper-cased
    std::vector<bool> admits; // by context id (0 default, 1 + block index)

    // Whether the end of a line closes it.
    bool EndsWithLine() const {
        return options.lineEnd || options.wordEnd || Kind() == SyntaxElementKind::LineComment;
    }

protected:
    // text at pos starts with what (ignoring case when the option says so).
    bool At(const char32_t* text, size_t pos, size_t n, const std::u32string& what) const;
    std::u32string FirstCharsOf(const std::u32string& what) const;
};

class CSyntaxLiteralString : public CSyntaxElement {
public:
    size_t MatchStart(const char32_t* text, size_t pos, size_t n) const override;
    size_t MatchEnd(const char32_t* text, size_t pos, size_t n) const override;
    SyntaxElementKind Kind() const override { return SyntaxElementKind::LiteralString; }
    std::u32string FirstChars() const override;

    char32_t open = 0;
    char32_t close = 0;
    char32_t escape = 0; // 0: none
};

class CSyntaxLineComment : public CSyntaxElement {
public:
    size_t MatchStart(const char32_t* text, size_t pos, size_t n) const override;
    size_t MatchEnd(const char32_t*, size_t, size_t) const override { return 0; }
    SyntaxElementKind Kind() const override { return SyntaxElementKind::LineComment; }
    std::u32string FirstChars() const override { return FirstCharsOf(start); }

    std::u32string start;
};

// Block comments and named states.
class CSyntaxBlock : public CSyntaxElement {
public:
    size_t MatchStart(const char32_t* text, size_t pos, size_t n) const override;
    size_t MatchEnd(const char32_t* text, size_t pos, size_t n) const override;
    SyntaxElementKind Kind() const override { return SyntaxElementKind::Block; }
    std::u32string FirstChars() const override { return FirstCharsOf(start); }

    std::u32string start;
    std::u32string end;
};

enum class StateAction { Push, Pop, Switch };

class CSyntaxStateChange : public CSyntaxElement {
public:
    size_t MatchStart(const char32_t* text, size_t pos, size_t n) const override;
    size_t MatchEnd(const char32_t*, size_t, size_t) const override { return 0; }
    SyntaxElementKind Kind() const override { return SyntaxElementKind::StateChange; }
    std::u32string FirstChars() const override { return FirstCharsOf(trigger); }

    std::u32string trigger;
    StateAction action = StateAction::Push;
    std::u32string target; // upper-cased state name
};

// One word-character set: A-Z, a-z, 0-9 and what the definition adds.
struct CWordChars {
    CWordChars();
    bool Contains(char32_t c) const;
    std::bitset<256> table;
    CSyntaxContext context;
    std::vector<bool> admits;
};

struct SyntaxWordList {
    std::unordered_set<std::u32string> words; // upper-cased when ignoreCase
    bool ignoreCase = false;
    std::u32string colourClass;
    uint8_t attr = 7;
    CSyntaxContext context;
    std::vector<bool> admits;
};

struct SyntaxSymbolList {
    std::bitset<256> table;
    std::u32string colourClass;
    uint8_t attr = 7;
    CSyntaxContext context;
    std::vector<bool> admits;
};

struct SyntaxNumber {
    std::u32string colourClass;
    uint8_t attr = 7;
    CSyntaxContext context;
    std::vector<bool> admits;
};

// Upper case through the program's case table.
char32_t SyntaxUpper(char32_t c);
std::u32string SyntaxUpper(std::u32string_view text);
// Without blanks and tabs at either end.
std::u32string_view TrimBlanks(std::u32string_view text);
