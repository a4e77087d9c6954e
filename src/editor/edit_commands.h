// The editing commands of the editor as operations on the buffer, without
// any drawing: typing (insert or overstrike), Enter with auto indent,
// deleting characters, words and lines, blocks (stream and column) cut,
// copied, pasted and shifted. Each command is one undo record; typing,
// Backspace and Del in a row merge into one record per word.
#pragma once

#include "editor/editor_buffer.h"

#include <string>
#include <string_view>

// A line never grows beyond this many characters by typing.
inline constexpr int kMaxLineLength = 65534;

struct TEditSettings {
    bool overstrike = false;
    bool autoIndent = false;
    int tabWidth = 8;
    int indentWidth = 1; // blanks a block is shifted by
};

class CEditCommands {
public:
    CEditCommands(OXEditorBuffer& buffer, const TEditSettings& settings)
        : m_buffer(buffer), m_settings(settings) {}

    // A character at the cursor (replacing the one under it in overstrike
    // mode); false when the line would grow beyond kMaxLineLength.
    bool Type(char32_t c);
    // Splits the line at the cursor; the blanks the moved text starts with
    // are dropped; with auto indent the new line gets the indentation of
    // the nearest line above that has text.
    bool Enter();
    // Alt+Enter: a new line below, made as Enter at the end of the line.
    bool OpenLineBelow();
    bool Backspace();
    bool Delete();
    bool DeleteWordLeft();
    bool DeleteWordRight();
    bool DeleteLine();
    bool DeleteToLineEnd();

    // --- blocks (the buffer's block, ordered) ---
    bool HasBlock() const;
    // Stream: the text between the ends; column: the pieces of each line
    // inside the columns, joined by '\n'.
    std::u32string BlockText() const;
    bool DeleteBlock();
    // Text at the cursor (a marked stream block is replaced); column text
    // goes piece by piece into the same columns of the following lines.
    bool Paste(std::u32string_view text, bool column);
    // The lines of the block (or the cursor's line) one indent further in
    // (direction 1) or out (-1).
    bool ShiftLines(int direction);
    // One region replaced by text; the cursor goes after the new text.
    bool ReplaceText(const TRegion& region, std::u32string_view text);

    // --- positions ---
    TTextPos WordLeft(TTextPos pos) const;
    TTextPos WordRight(TTextPos pos) const;
    // The blanks a line starts with, as the line above that has text shows
    // them (auto indent for a new line after `line`, up to index `before`).
    std::u32string IndentFor(int line, int before) const;

    // The block ordered: stream ends, or lines and columns of a column block.
    TRegion OrderedBlock() const;

private:
    int Tab() const { return m_settings.tabWidth; }
    bool ColumnBlockRange(int line, int& from, int& to) const;

    OXEditorBuffer& m_buffer;
    const TEditSettings& m_settings;
};

// Clipboard text as lines: CR LF and lone CR become '\n', NUL is dropped.
std::u32string NormaliseLineBreaks(std::u32string_view text);
