// The syntax definitions the program ships (data/syntax.ini): for each
// language a few lines and the colour of their telling parts. The viewer's
// default colour (light cyan on blue) is the base; a part's colour is given
// as the hex digit of its foreground.
#include "text/syntax_definition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the first occurrence of text in the line is checked; line indexes into the case's lines.
struct TPart {
    int line;
    std::u32string text; // found in the line (the first time)
    char colour;         // every character of it
};

struct TCase {
    // Only the name matters: it is matched against the file patterns of the sections in
    // data/syntax.ini.
    const char* file;
    std::vector<std::u32string> lines;
    std::vector<TPart> parts;
};

// Several classes share a digit, for example number and variable are both D, so this table cannot
// tell them apart; kPlain is B, the base colour's foreground.
const char kKeyword = 'F', kType = 'E', kComment = '7', kString = 'A', kNumber = 'D',
           kPreprocessor = 'C', kVariable = 'D', kBuiltin = 'E', kDecorator = 'C', kTag = 'E',
           kEntity = 'D', kHeading = 'F', kCode = 'A', kEmphasis = 'F', kLink = 'E', kSection = 'F',
           kAdded = 'A', kRemoved = 'C', kHunk = 'E', kDiffHeader = 'F', kSymbol = 'F',
           kPlain = 'B';

TEST(ShippedSyntax, LanguagesTable) {
    // The lines of each case are coloured in order without a reset, so the open C comment and the
    // Markdown fence carry into the lines after them. "Use C# here" stays plain because '#' starts
    // a heading only at the start of a line, and in the diff only the first column decides a
    // line's colour.
    const TCase cases[] = {
        {"main.c",
         {U"#include <stdio.h>", U"int x = 0x1F; /* note */ char *s = \"a\\\"b\";",
          U"if (x) return; // if", U"/* start", U"still */ long y;"},
         {{0, U"#include <stdio.h>", kPreprocessor},
          {1, U"int", kType},
          {1, U"0x1F", kNumber},
          {1, U"/* note */", kComment},
          {1, U"char", kType},
          {1, U"\"a\\\"b\"", kString},
          {1, U";", kSymbol},
          {1, U"x", kPlain},
          {2, U"if", kKeyword},
          {2, U"return", kKeyword},
          {2, U"// if", kComment},
          {3, U"/* start", kComment},
          {4, U"still */", kComment},
          {4, U"long", kType}}},
        {"a.hpp",
         {U"std::vector<int> v{'a'}; // c"},
         {{0, U"std", kType}, {0, U"vector", kType}, {0, U"'a'", kString}, {0, U"// c", kComment}}},
        {"run.sh",
         {U"if [ -n \"$HOME\" ]; then echo ${#var} $1 # note", U"#!/bin/sh"},
         {{0, U"if", kKeyword},
          {0, U"then", kKeyword},
          {0, U"\"$HOME\"", kString},
          {0, U"echo", kBuiltin},
          {0, U"${#var}", kVariable},
          {0, U"$1", kVariable},
          {0, U"# note", kComment},
          {1, U"#!/bin/sh", kComment}}},
        {"tool.py",
         {U"@cached", U"def f(x): return \"s\" # c", U"\"\"\"doc", U"more\"\"\" + 1"},
         {{0, U"@cached", kDecorator},
          {1, U"def", kKeyword},
          {1, U"return", kKeyword},
          {1, U"\"s\"", kString},
          {1, U"# c", kComment},
          {2, U"\"\"\"doc", kString},
          {3, U"more\"\"\"", kString},
          {3, U"1", kNumber}}},
        {"Makefile",
         {U"all: $(OBJ)", U"\t$(CC) -o $@ $<", U"ifeq ($(X),y) # c"},
         {{0, U"$(OBJ)", kVariable},
          {1, U"$(CC)", kVariable},
          {1, U"$@", kVariable},
          {1, U"$<", kVariable},
          {2, U"ifeq", kKeyword},
          {2, U"# c", kComment}}},
        {"app.ini",
         {U"[section]", U"key = value ; not a comment", U"; comment"},
         {{0, U"[section]", kSection},
          {1, U"key", kPlain},
          {1, U"= value ; not a comment", kString},
          {2, U"; comment", kComment}}},
        {"page.html",
         {U"<a href=\"x\">T &amp; U</a> <!-- c -->", U"<?xml version=\"1.0\"?>"},
         {{0, U"<a", kTag},
          {0, U"href", kTag},
          {0, U"=", kSymbol},
          {0, U"\"x\"", kString},
          {0, U"T", kPlain},
          {0, U"&amp;", kEntity},
          {0, U"</a>", kTag},
          {0, U"<!-- c -->", kComment},
          {1, U"\"1.0\"", kString}}},
        {"data.json",
         {U"{\"a\": [1.5, true, null]}"},
         {{0, U"{", kSymbol},
          {0, U"\"a\"", kString},
          {0, U"1", kNumber},
          {0, U"true", kKeyword},
          {0, U"null", kKeyword}}},
        {"README.md",
         {U"# Title", U"text `code` and **bold** and [link](x)", U"Use C# here", U"> quote", U"```",
          U"if x", U"```"},
         {{0, U"# Title", kHeading},
          {1, U"text", kPlain},
          {1, U"`code`", kCode},
          {1, U"**bold**", kEmphasis},
          {1, U"[link]", kLink},
          {2, U"Use C# here", kPlain},
          {3, U"> quote", kComment},
          {5, U"if x", kCode}}},
        {"fix.diff",
         {U"--- a/f", U"+++ b/f", U"@@ -1 +1 @@", U"-old", U"+new", U" same + not - added",
          U"\\ No newline at end of file"},
         {{0, U"--- a/f", kDiffHeader},
          {1, U"+++ b/f", kDiffHeader},
          {2, U"@@ -1 +1 @@", kHunk},
          {3, U"-old", kRemoved},
          {4, U"+new", kAdded},
          {5, U" same + not - added", kPlain},
          {6, U"\\ No newline", kComment}}},
    };
    for (const TCase& c : cases) {
        CSyntaxDefinition def;
        // 0x1B puts background 1 in the high nibble and foreground B in the low one; the loop
        // below checks that every attribute keeps background 1.
        def.SetBaseColour(0x1B);
        // OX_SOURCE_DIR is joined to the path by literal concatenation; Load returns false when no
        // section matches the file name.
        ASSERT_TRUE(def.Load(Westring(c.file), OX_SOURCE_DIR "/data/syntax.ini")) << c.file;
        std::vector<std::string> colours;
        for (const std::u32string& line : c.lines) {
            // ColourChars writes one attribute per character, so the buffer must be exactly as
            // long as the line.
            std::vector<uint8_t> attrs(line.size());
            def.ColourChars(line.data(), line.size(), attrs.data());
            std::string digits;
            for (uint8_t a : attrs) {
                EXPECT_EQ(a >> 4, 1) << c.file << ": every colour keeps the background";
                // Only the foreground nibble is turned into a digit, because the background was
                // already checked.
                digits.push_back("0123456789ABCDEF"[a & 15]);
            }
            colours.push_back(digits);
        }
        for (const TPart& p : c.parts) {
            const std::u32string& line = c.lines[static_cast<size_t>(p.line)];
            const size_t at = line.find(p.text);
            // ASSERT stops the test before substr could be called with npos.
            ASSERT_NE(at, std::u32string::npos) << c.file;
            // The slice of colours under the part must be a run of the expected digit as long as
            // the part.
            EXPECT_EQ(colours[static_cast<size_t>(p.line)].substr(at, p.text.size()),
                      std::string(p.text.size(), p.colour))
                << c.file << " line " << p.line << " part "
                << std::string(p.text.begin(), p.text.end());
        }
    }
}

TEST(ShippedSyntax, OtherFilesAreNotColoured) {
    CSyntaxDefinition def;
    // Neither name matches a section, so Load fails even though the definition file exists.
    EXPECT_FALSE(def.Load(Westring("notes.txt"), OX_SOURCE_DIR "/data/syntax.ini"));
    EXPECT_FALSE(def.Load(Westring("image.png"), OX_SOURCE_DIR "/data/syntax.ini"));
}

} // namespace
