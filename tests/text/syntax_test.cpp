// Syntax definitions as tables of (syntax.ini, file, lines -> colours). The
// colours of a line are written one hex digit per character: the
// foreground nibble of its attribute (the base colour is 7).
#include "text/syntax_definition.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Serves syntax files from memory: Load hands the definition a reader callback that looks up
// m_files by full path, so !include targets must be keyed by the path the definition builds, such
// as /s/sub/last.ini.
class CSyntaxFixture {
public:
    using TFiles = std::map<std::string, std::string>;
    explicit CSyntaxFixture(TFiles files) : m_files(std::move(files)) {}

    bool Load(const char* fileName) {
        // The root is always /s/syntax.ini. The callback returns false for unknown paths, which is
        // how the 'missing' fixture makes Load fail.
        return m_def.Load(Westring(fileName), "/s/syntax.ini",
                          [this](const std::string& path, std::string& contents) {
                              const auto it = m_files.find(path);
                              if (it == m_files.end()) return false;
                              contents = it->second;
                              return true;
                          });
    }

    std::vector<std::string> Colour(const std::vector<std::u32string>& lines) {
        // Resetting first makes each call start outside any state, while the lines within one call
        // share state so that comments can span lines. Only the low nibble is kept, so backgrounds
        // are not checked here.
        m_def.ResetState();
        std::vector<std::string> out;
        for (const std::u32string& line : lines) {
            std::vector<uint8_t> attrs(line.size());
            m_def.ColourChars(line.data(), line.size(), attrs.data());
            std::string digits;
            for (uint8_t a : attrs)
                digits.push_back("0123456789ABCDEF"[a & 15]);
            out.push_back(digits);
        }
        return out;
    }

    // Lets tests set the base colour, read or set the state, or call ColourLine directly.
    CSyntaxDefinition& Def() { return m_def; }

private:
    std::map<std::string, std::string> m_files;
    CSyntaxDefinition m_def;
};

struct TCase {
    const char* name;
    std::string ini;
    const char* file;
    std::vector<std::u32string> lines;
    std::vector<std::string> colours;
};

// A state machine used by several cases: A is entered with "((" and left
// with "))", B lives inside A.
const char* const kStates = "[C:*.c]\n"
                            "state: 5: A: ((: ))\n"
                            "state(A): 3: B: {{: }}\n"
                            "statechange(A): 6: !: switch: B\n"
                            "statechange(B): 6: ?: pop:\n"
                            "statechange: 6: @: push: A\n";

TEST(SyntaxDefinition, ColoursTable) {
    // Worked traces: in "iff" no part is coloured because words match whole words only. For colour
    // classes, the later Keyword line wins (10 is A) and an unknown name leaves the default. In
    // "x((a!b?c", "((" enters A (5), '!' switches A for B (b is 3), and '?' pops B back to the top
    // level, so c is 7 again. The escaped state name picks the same state as the quoted one, as
    // the colour D of y shows. last.ini is found next to sub/more.ini, not next to the root file.
    const TCase cases[] = {
        {"keyword and longer word",
         "[C:*.c]\nwords: 14: if else\n",
         "a.c",
         {U"if iff else"},
         {"EE77777EEEE"}},
        {"no matching section", "[C:*.c]\nwords: 14: if\n", "a.txt", {U"if"}, {"77"}},
        {"block comment across lines",
         "[C:*.c]\nblockcomment: 2: /*: */\n",
         "a.c",
         {U"a /* b", U"c */ d"},
         {"772222", "222277"}},
        {"state ending with its line",
         "[C:*.c]\nstate/l: 5: PRE: #:\n",
         "a.c",
         {U"#define x", U"y"},
         {"555555555", "7"}},
        // A backslash ending a line would join the next one; a colon after the
        // escape character keeps it.
        {"string with escaped quote",
         "[C:*.c]\nstring: 3: \": \": \\:\n",
         "a.c",
         {U"a \"x\\\"y\" b"},
         {"7733333377"}},
        {"default escape character",
         "[C:*.c]\nescape: \\:\nstring: 3: ': '\n",
         "a.c",
         {U"'\\''x"},
         {"33337"}},
        {"continued definition line",
         "[C:*.c]\nwords: 14: if \\\nelse\n",
         "a.c",
         {U"else"},
         {"EEEE"}},
        {"colour names and classes",
         "[Colour Classes]\nKeyword: 12\nKeyword: 10\n[C:*.c]\nwords: yellow: if\n"
         "words: keyword: for\nwords: nonsense: do\n",
         "a.c",
         {U"if for do"},
         {"EE7AAA777"}},
        {"words without case",
         "[C:*.c]\nwords/i: 14: select\n",
         "a.c",
         {U"SeLeCt select"},
         {"EEEEEE7EEEEEE"}},
        {"numbers", "[C:*.c]\nnumber: 12\nnumber: 13\n", "a.c", {U"x 0x1F 12"}, {"77DDDD7DD"}},
        {"last symbol list wins",
         "[C:*.c]\nsymbols: 12: +-\nsymbols: 11: -\n",
         "a.c",
         {U"+-"},
         {"CB"}},
        {"word characters added",
         "[C:*.c]\nwordchars: _\nwords: 14: if\n",
         "a.c",
         {U"if_x if"},
         {"7777"
          "7"
          "EE"}},
        {"only letters and digits by default",
         "[C:*.c]\nwords: 14: if\n",
         "a.c",
         {U"if_x"},
         {"EE77"}},
        {"line comment",
         "[C:*.c]\nlinecomment: 2: //\n",
         "a.c",
         {U"a // b", U"c"},
         {"772222", "7"}},
        {"switch and pop", kStates, "a.c", {U"x((a!b?c"}, {"75556367"}},
        {"push", kStates, "a.c", {U"@a))b"}, {"65557"}},
        {"state closed by a non-word character",
         "[C:*.c]\nstate/w: 3: VAR: $:\n",
         "a.c",
         {U"a $name+b"},
         {"773333377"}},
        {"elements per state",
         std::string(kStates) + "words(A): 14: in\nwords: 12: in\n",
         "a.c",
         {U"in ((in))"},
         {"CC755EE55"}},
        {"elements in every state",
         std::string(kStates) + "words(*): 14: in\n",
         "a.c",
         {U"in ((in))"},
         {"EE755EE55"}},
        {"quoted and escaped state names",
         "[C:*.c]\nstate: 5: a,b: <: >\nwords(\"a,b\"): 14: x\nwords(a\\044b): 13: y\n",
         "a.c",
         {U"x<x y>"},
         {"75E5D5"}},
        {"matching sections add up",
         "[A:*.c]\nwords: 14: if\n[B:*.txt]\nwords: 12: else\n[C:*.c|*.h]\nwords: 13: for\n",
         "a.c",
         {U"if else for"},
         {"EE777777DDD"}},
        {"malformed lines are skipped",
         "words: 14: if\n[A:*.c]\n[broken\nno colon here\nwords: 14: if\n",
         "a.c",
         {U"if"},
         {"EE"}},
        {"include relative to the including file",
         "!include sub/more.ini\n",
         "a.c",
         {U"if for"},
         {"EE7DDD"}},
    };
    for (const TCase& c : cases) {
        // Every case gets the same include files; only the include case reaches them.
        CSyntaxFixture f(CSyntaxFixture::TFiles{
            {"/s/syntax.ini", c.ini},
            {"/s/sub/more.ini", "[C:*.c]\nwords: 14: if\n!include last.ini\n"},
            {"/s/sub/last.ini", "[C:*.c]\nwords: 13: for\n"}});
        // The result is ignored because cases such as 'no matching section' expect Load to fail
        // and everything to stay at the base 7.
        f.Load(c.file);
        EXPECT_EQ(f.Colour(c.lines), c.colours) << c.name;
    }
}

TEST(SyntaxDefinition, ActiveOnlyWithAMatchingSection) {
    CSyntaxFixture f(
        CSyntaxFixture::TFiles{{"/s/syntax.ini", "[A:*.c]\nwords: 14: if\n[B:*.h]\n[C:*.c]\n"}});
    EXPECT_TRUE(f.Load("x.c"));
    // SectionNames lists the matching sections in file order, including C, which defines nothing.
    EXPECT_EQ(f.Def().SectionNames(), (std::vector<std::u32string>{U"A", U"C"}));
    EXPECT_FALSE(f.Load("x.py"));
    // A failed Load leaves the definition inactive rather than keeping sections from the previous
    // load.
    EXPECT_FALSE(f.Def().Active());
    CSyntaxFixture missing(CSyntaxFixture::TFiles{});
    EXPECT_FALSE(missing.Load("x.c"));
}

TEST(SyntaxDefinition, SelfIncludeEnds) {
    CSyntaxFixture f(
        CSyntaxFixture::TFiles{{"/s/syntax.ini", "[A:*.c]\nwords: 14: if\n!include syntax.ini\n"}});
    // A file that includes itself must not make Load loop forever, and its words still apply once.
    EXPECT_TRUE(f.Load("x.c"));
    EXPECT_EQ(f.Colour({U"if"}), (std::vector<std::string>{"EE"}));
}

TEST(SyntaxDefinition, BackgroundOfForegroundOnlyColours) {
    CSyntaxFixture f(
        CSyntaxFixture::TFiles{{"/s/syntax.ini", "[A:*.c]\nwords: 14: if\nwords: 0x4E: do\n"}});
    // Colour 14 has no background, so it takes the base background (0x1E), while 0x4E keeps its
    // own; the base is set before Load.
    f.Def().SetBaseColour(0x17);
    ASSERT_TRUE(f.Load("x.c"));
    const std::u32string line = U"if do x";
    std::vector<uint8_t> attrs(line.size());
    f.Def().ColourChars(line.data(), line.size(), attrs.data());
    EXPECT_EQ(attrs, (std::vector<uint8_t>{0x1E, 0x1E, 0x17, 0x4E, 0x4E, 0x17, 0x17}));
}

TEST(SyntaxDefinition, StateCopiesContinueTheColouring) {
    CSyntaxFixture f(
        CSyntaxFixture::TFiles{{"/s/syntax.ini", "[A:*.c]\nblockcomment: 2: /*: */\n"}});
    ASSERT_TRUE(f.Load("x.c"));
    f.Def().ResetState();
    const std::u32string open = U"/* a";
    std::vector<uint8_t> attrs(open.size());
    f.Def().ColourChars(open.data(), open.size(), attrs.data());
    const TSyntaxState inside = f.Def().GetState();
    EXPECT_EQ(inside.size(), 1u);
    f.Def().ResetState();
    // Restoring a copied state after a reset makes the next line continue inside the comment, so
    // its first character gets comment colour 2.
    f.Def().SetState(inside);
    const std::u32string next = U"b */";
    attrs.resize(next.size());
    f.Def().ColourChars(next.data(), next.size(), attrs.data());
    EXPECT_EQ(attrs[0], 2);
    EXPECT_TRUE(f.Def().GetState().empty());
}

TEST(SyntaxDefinition, NestingIsBounded) {
    CSyntaxFixture f(CSyntaxFixture::TFiles{{"/s/syntax.ini", "[A:*.c]\nstate(*): 5: P: (: )\n"}});
    ASSERT_TRUE(f.Load("x.c"));
    const std::u32string deep(1000, U'(');
    f.Colour({deep});
    // Each '(' opens P, which is allowed in every state, yet the stack stops growing at
    // kSyntaxMaxDepth.
    EXPECT_EQ(f.Def().GetState().size(), kSyntaxMaxDepth);
}

TEST(SyntaxDefinition, ColourLineExpandsTabsAndBlanksBellAndBackspace) {
    CSyntaxFixture f(CSyntaxFixture::TFiles{{"/s/syntax.ini", "[A:*.c]\nwords: 14: x\n"}});
    ASSERT_TRUE(f.Load("x.c"));
    std::vector<TCell> cells;
    // With tab width 4 the tab fills cells 0 to 3, x lands in cell 4, and the bell and backspace
    // become one blank cell each: 7 cells. No base colour is set, so x's attribute is just 14.
    f.Def().ColourLine(U"\tx\a\b", cells, 4);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[3].ch, U' ');
    EXPECT_EQ(cells[4].ch, U'x');
    EXPECT_EQ(cells[4].attr, 14);
    EXPECT_EQ(cells[5].ch, U' ');
    EXPECT_EQ(cells[6].ch, U' ');
}

} // namespace
