// The menu file reader (keys, conditions, submenus, includes, malformed
// lines) and the running of a chosen entry through a recording executor.
#include "console/headless_frontend.h"
#include "exec/user_menu.h"
#include "exec/user_menu_run.h"
#include "exec/user_menu_show.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Tests the user menu from both ends: decoding key names to key codes, parsing menu text into a
// MenuStore of entries with commands and nested submenus, filtering entries by conditions on a
// current file, following includes through a readFile callback, bounding depth and size, and
// locating the menu file. Parse results are compared as the one-line form built by Outline and
// reduced to ASCII by Narrow, so a failing case prints as a single readable string. Run tests go
// through TRunFixture, which hands two fake panels from CFakeHost to the template context, answers
// every prompt with "my answer" unless escape is set, and records each command the executor
// receives while returning queued results.
struct TKeyCase {
    const wchar_t* text;
    TKeyCode code;
};

// The cases show that the F-key prefixes accept either case, that a single printable character
// becomes its upper-case form ("a" gives 'A', "ä" gives 'Ä'), and that any other shape decodes to
// 0.
TEST(MenuKeyTest, NamesDecodeToTheCodesTheKeyboardDelivers) {
    const TKeyCase cases[] = {
        {L"SF11", 0x30087},
        {L"AF1", 0x10068},
        {L"CF10", 0x10067},
        {L"cf10", 0x10067},
        {L"F1", 0x1003B},
        {L"f1", 0x1003B},
        {L"F10", 0x10044},
        {L"F11", 0x10085},
        {L"F12", 0x10086},
        {L"sf1", 0x30054},
        {L"SF10", 0x3005D},
        {L"CF1", 0x1005E},
        {L"CF11", 0x10089},
        {L"AF10", 0x10071},
        {L"AF12", 0x1008C},
        {L"a", L'A'},
        {L"7", L'7'},
        {L"F", L'F'},
        {L"ä", L'Ä'},
        // Not keys: the line is dropped.
        {L"", 0},
        {L"F0", 0},
        {L"F13", 0},
        {L"FX", 0},
        {L"XF1", 0},
        {L"AB", 0},
        {L"SF", 0},
        {L"CF100", 0},
        {L"F1A", 0},
    };
    // The failure text builds a std::string by converting each wchar_t to char, which reads
    // correctly only for the ASCII names.
    for (const TKeyCase& c : cases)
        EXPECT_EQ(DecodeMenuKey(c.text), c.code)
            << "key \"" << std::string(c.text, c.text + wcslen(c.text)) << '"';
}

// Flattens a store to "KEY:title[cmd|cmd]{...}" so a case is one line.
std::wstring Outline(const MenuStore& store) {
    // Entries are joined with one space, and commands are joined with '|' inside brackets only
    // when there is at least one, so "A:Sub{B:Inner[in]}" is an entry with no commands whose
    // submenu holds one entry with one command.
    std::wstring out;
    for (const MenuEntry& e : store.entries) {
        if (!out.empty()) out += L' ';
        out += e.keyText + L":" + e.title;
        if (!e.commands.empty()) {
            out += L'[';
            for (size_t i = 0; i < e.commands.size(); ++i)
                out += (i ? L"|" : L"") + e.commands[i];
            out += L']';
        }
        // Recursion makes the braces mirror the nesting depth, so three levels print as
        // "A:x{B:y{C:z[z]}}".
        if (e.submenu) out += L"{" + Outline(*e.submenu) + L"}";
    }
    return out;
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w)
        s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

// text holds the raw file bytes, including CR LF and UTF-8, and name labels the failing case.
struct TParseCase {
    const char* name;
    const char* text;
    const wchar_t* outline;
};

// Lines that start with whitespace are commands of the latest entry, and blank ones are skipped.
// "//" lines are comments. A key and title are trimmed and split at the first colon, and keys come
// out upper-cased ("b" becomes "B"). A '{' opens a submenu only directly after an entry heading.
// Commands with no live entry to attach to are dropped, whether they come before the first entry,
// after a dropped entry, or after a closing brace.
TEST(MenuParseTest, FileTextGivesTheEntriesCommandsAndSubmenus) {
    const TParseCase cases[] = {
        {"entries and commands", "A: First\n  echo 1\n\techo 2\nb: Second\n  ls\n",
         L"A:First[echo 1|echo 2] B:Second[ls]"},
        {"CR LF lines and blank command lines", "A: One\r\n   \r\n  x\r\n", L"A:One[x]"},
        {"comments", "// A: not an entry\nA: Real\n// still a comment\n  cmd\n", L"A:Real[cmd]"},
        {"commands before any entry", "  orphan\nA: T\n  c\n", L"A:T[c]"},
        {"no colon, or colon first", "no colon here\n: no key\nA: ok\n", L"A:ok"},
        {"trimmed key and title, first colon", "  \nF2  :  Title: with colon  \n",
         L"F2:Title: with colon"},
        {"commands of a dropped entry go nowhere", "A: a\n  one\nXYZ: bad key\n  two\n",
         L"A:a[one]"},
        {"submenu", "A: Sub\n{\nB: Inner\n  in\n}\nC: After\n  c\n",
         L"A:Sub{B:Inner[in]} C:After[c]"},
        {"nested submenus", "A: x\n{\nB: y\n{\nC: z\n  z\n}\n}\n", L"A:x{B:y{C:z[z]}}"},
        {"a brace after commands drops the submenu", "A: Cmd\n  run\n{\nB: Lost\n  lost\n}\nC: c\n",
         L"A:Cmd[run] C:c"},
        {"commands right after a submenu are ignored", "A: s\n{\nB: b\n  b\n}\n  stray\n",
         L"A:s{B:b[b]}"},
        {"stray closing brace at the top", "}\nA: a\n  a\n", L"A:a[a]"},
        {"unclosed submenu ends with the file", "A: s\n{\nB: b\n  b\n", L"A:s{B:b[b]}"},
        {"without a current file conditions stay", "G@*.gz: Gz\n  g\nT: t\n", L"G:Gz[g] T:t"},
        {"@ as the key itself", "@: At sign\n  at\n", L"@:At sign[at]"},
        {"UTF-8 title",
         "A: Gr\xc3\xbc\xc3\x9f"
         "e\n",
         L"A:Grüße"},
    };
    for (const TParseCase& c : cases) {
        // A default context has no current file, so "G@*.gz" keeps only "G" as its key and the
        // entry stays. The path matters only for resolving includes.
        const MenuStore store = ParseMenu(c.text, "/m/ox.mnu", TMenuParseContext{});
        EXPECT_EQ(Narrow(Outline(store)), Narrow(c.outline)) << c.name;
    }
}

// widestKey is the longest key among the entries, here "SF11" with 4 characters.
TEST(MenuParseTest, WidestKeyAlignsTheTitles) {
    const MenuStore store =
        ParseMenu("a: one\nSF11: two\nF2: three\n{\nX: x\n}\n", "m", TMenuParseContext{});
    EXPECT_EQ(store.widestKey, 4);
    ASSERT_EQ(store.entries.size(), 3U);
    // The key is padded to widestKey and followed by one space, so "A" becomes "A" plus four
    // spaces before the title.
    EXPECT_EQ(MenuLineText(store.entries[0], store.widestKey, 0), L"A    one");
    // This entry has a submenu, so a '>' follows. "F2   three" is 10 characters, padding brings it
    // to 12, and the marker comes after.
    EXPECT_EQ(MenuLineText(store.entries[2], store.widestKey, 12), L"F2   three  >");
}

TEST(MenuParseTest, ConditionsAreTestedAgainstTheCurrentFile) {
    // The "T" line shows spaces around '@' and '|' separating alternative patterns. The entry with
    // the malformed condition appears in no case, while "A" has no condition and appears in every
    // case.
    const char* text = "G@*.gz: Gzip\n  gunzip !f\nT @ *.txt | *.md : Text\n  wc !f\n"
                       "B@%%broken((: Bad expression\n  bad\nA: Always\n  a\n";
    struct TCase {
        const wchar_t* file;
        const wchar_t* outline;
    } cases[] = {
        {L"x.gz", L"G:Gzip[gunzip !f] A:Always[a]"},
        {L"notes.md", L"T:Text[wc !f] A:Always[a]"},
        {L"prog.c", L"A:Always[a]"},
    };
    for (const TCase& c : cases) {
        // Each NewEntry is paired with a FreeEntry once that file's parse has been checked.
        entry* e = NewEntry(c.file);
        TMenuParseContext context;
        // Setting current is what turns condition testing on.
        context.current = e;
        EXPECT_EQ(Narrow(Outline(ParseMenu(text, "m", context))), Narrow(c.outline))
            << Narrow(c.file);
        FreeEntry(e);
    }
}

// "sub/more.mnu" from "/m/ox.mnu" resolves to "/m/sub/more.mnu". The indented "after include" line
// attaches to nothing and is dropped. A missing include adds one message carrying the resolved
// path, and parsing goes on with C.
TEST(MenuParseTest, IncludesAreReadRelativeToTheIncludingFile) {
    std::map<std::string, std::string> files{
        {"/m/sub/more.mnu", "B: Included\n  inc\n"},
        {"/abs/loop.mnu", "L: Loop\n!include /abs/loop.mnu\n"},
    };
    std::vector<TMenuMessage> messages;
    TMenuParseContext context;
    context.messages = &messages;
    std::vector<std::string> asked;
    // The callback returns false for any path not in the map, which is how a missing file is
    // simulated.
    context.readFile = [&](const std::string& path, std::string& bytes) {
        asked.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) return false;
        bytes = it->second;
        return true;
    };
    const MenuStore store =
        ParseMenu("A: a\n!include sub/more.mnu\n  after include\n!include missing.mnu\nC: c\n",
                  "/m/ox.mnu", context);
    EXPECT_EQ(Narrow(Outline(store)), "A:a B:Included[inc] C:c");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text, L"Unable to open included menu");
    EXPECT_EQ(messages[0].detail, L"/m/missing.mnu");

    // A file that includes itself stops after a bounded depth.
    messages.clear();
    // Each level of the self-include adds one "L" entry before the next include, so the depth
    // bound keeps the count between 2 and 10, and hitting the bound yields one message.
    const MenuStore loop = ParseMenu("!include /abs/loop.mnu\n", "/x/ox.mnu", context);
    EXPECT_GE(loop.entries.size(), 2U);
    EXPECT_LE(loop.entries.size(), 10U);
    EXPECT_EQ(messages.size(), 1U);

    // Many includes of itself per file would grow without end: the total is bounded.
    for (int i = 0; i < 10; ++i)
        files["/abs/wide.mnu"] += "W: w\n!include /abs/wide.mnu\n";
    // Ten self-includes per file would multiply by ten at each level, so this checks that a total
    // limit applies as well as the depth limit.
    const MenuStore wide = ParseMenu("!include /abs/wide.mnu\n", "/x/ox.mnu", context);
    EXPECT_LE(wide.entries.size(), 1000U);
}

// The 5000 opening braces are never closed, and the parse must still stop at exactly kMenuMaxDepth
// levels.
TEST(MenuParseTest, DeepNestingIsBounded) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "A: x\n{\n";
    const MenuStore store = ParseMenu(text, "m", TMenuParseContext{});
    const auto depthOf = [](const MenuStore& top) {
        int depth = 0;
        // The walk follows only the first entry's submenu and stops at an empty store or at an
        // entry without a submenu.
        for (const MenuStore* s = &top; s && !s->entries.empty(); s = s->entries[0].submenu.get())
            ++depth;
        return depth;
    };
    EXPECT_EQ(depthOf(store), kMenuMaxDepth);

    // A file that includes itself inside a submenu nests no deeper.
    TMenuParseContext context;
    // Every read returns the same text, so each include adds two more submenu levels until the
    // limit cuts it off.
    context.readFile = [](const std::string&, std::string& bytes) {
        bytes = "A: x\n{\nB: y\n{\n!include again\n}\n}\n";
        return true;
    };
    EXPECT_LE(depthOf(ParseMenu("!include again\n", "/m/ox.mnu", context)), kMenuMaxDepth);
}

// From "a/b/c" the search climbs to "a/ox.mnu". From "other" no menu is found in the tree, so the
// user's file is returned.
TEST(MenuFileTest, SearchWalksUpToTheRootThenTakesTheUsersFile) {
    TTempDir tree;
    tree.MakeTree({"a/b/c/", "a/ox.mnu=A: up\n", "other/"});
    const std::string user = tree / "home/.oxl/ox.mnu";
    EXPECT_EQ(FindMenuFile(tree / "a/b/c", user), tree / "a/ox.mnu");
    EXPECT_EQ(FindMenuFile(tree / "a", user), tree / "a/ox.mnu");
    EXPECT_EQ(FindMenuFile(tree / "other", user), user);
    // UserMenuPath swaps the final name's extension for ".mnu", and a dot in a directory name does
    // not count as an extension.
    EXPECT_EQ(UserMenuPath("/h/.oxl/ox.ini"), "/h/.oxl/ox.mnu");
    EXPECT_EQ(UserMenuPath("/h/my.conf/setup"), "/h/my.conf/setup.mnu");

    MenuStore store;
    // A missing path and a directory both make LoadMenuFile return false.
    EXPECT_FALSE(LoadMenuFile(tree / "nothing.mnu", nullptr, store, nullptr));
    EXPECT_FALSE(LoadMenuFile(tree / "a", nullptr, store, nullptr)); // a directory
    EXPECT_TRUE(LoadMenuFile(tree / "a/ox.mnu", nullptr, store, nullptr));
    EXPECT_EQ(Narrow(Outline(store)), "A:up");
}

// The executor's view of two panels with recorded directory changes.
struct TFakeEntry {
    std::wstring name;
    bool tagged = false;
};

// The cursor's file is always entries[0], so "cur file.txt" is current in the left panel.
class CFakePanel : public ITemplatePanel {
public:
    CFakePanel(std::wstring dir, std::vector<TFakeEntry> entries)
        : dir(std::move(dir)), entries(std::move(entries)) {}
    std::wstring Directory() const override { return dir; }
    bool CurrentName(std::wstring& name) const override {
        if (entries.empty()) return false;
        name = entries[0].name;
        return true;
    }
    int Count() const override { return static_cast<int>(entries.size()); }
    bool Tagged(int i) const override { return entries[static_cast<size_t>(i)].tagged; }
    std::wstring Name(int i) const override { return entries[static_cast<size_t>(i)].name; }
    // Consume clears the tag on the entry at that index.
    void Consume(int i) override { entries[static_cast<size_t>(i)].tagged = false; }

    std::wstring dir;
    std::vector<TFakeEntry> entries;
};

class CFakeHost : public ICommandHost {
public:
    // Side 0 is the left panel and any other side is the right one.
    std::wstring PanelDirectory(int side) override { return side ? right.dir : left.dir; }
    // Every change is recorded and always succeeds, so the tests read the cd targets from changes.
    bool ChangePanelDirectory(int side, const std::wstring& d) override {
        changes.push_back(d);
        (side ? right : left).dir = d;
        return true;
    }
    void ShowCommandScreen() override {}
    void PanelsChanged() override {}
    ITemplatePanel* TemplatePanel(int side) override { return side ? &right : &left; }

    // The spaces in "cur file.txt" and "c d.h" test backslash quoting during expansion.
    CFakePanel left{L"/work/dir", {{L"cur file.txt"}, {L"b.c"}, {L"c d.h"}}};
    CFakePanel right{L"/other", {{L"r"}}};
    std::vector<std::wstring> changes;
};

struct TRunFixture {
    CFakeHost host;
    CConsole console{std::make_unique<CHeadlessFrontend>()};
    TTemplateContext context;
    std::vector<std::wstring> ran;
    std::vector<int> results; // given back in turn (0 after the list)
    int asked = 0;
    bool escape = false;

    TRunFixture() {
        context.left = &host.left;
        context.right = &host.right;
        // Each prompt is counted and answered with "my answer". Returning false when escape is set
        // reports the prompt as cancelled.
        context.ask = [this](const std::wstring&, std::wstring& a) {
            ++asked;
            a = L"my answer";
            return !escape;
        };
        // Every lookup fails.
        context.lookup = [](const std::string&, std::string&) { return false; };
    }
    TMenuRunResult Run(std::vector<std::wstring> commands) {
        MenuEntry e;
        e.commands = std::move(commands);
        // The executor records each command and returns the queued result at its position, or 0
        // once the queue runs out.
        return RunMenuEntry(host, console, e, 0, context, [this](const std::wstring& c) {
            ran.push_back(c);
            const size_t i = ran.size() - 1;
            return i < results.size() ? results[i] : 0;
        });
    }
};

// "!f" gives the full path of the current file with spaces escaped, and "!p" gives the panel
// directory.
TEST(MenuRunTest, CommandLinesExpandForTheCurrentFileOrEachTaggedOne) {
    {
        TRunFixture f;
        f.Run({L"cat !f", L"echo !p"});
        EXPECT_EQ(f.ran,
                  (std::vector<std::wstring>{L"cat /work/dir/cur\\ file.txt", L"echo /work/dir"}));
    }
    {
        // Without tagged files the per-file macro runs once for the cursor's file.
        TRunFixture f;
        // "!t" expands to the bare name, not the path.
        f.Run({L"gzip !t"});
        EXPECT_EQ(f.ran, (std::vector<std::wstring>{L"gzip cur\\ file.txt"}));
    }
    {
        // Tagged: once per tagged entry in panel order; the prompt is asked once.
        TRunFixture f;
        // Entries 1 and 2 are tagged and the cursor's entry is not, so it is left out.
        f.host.left.entries[1].tagged = f.host.left.entries[2].tagged = true;
        // The "!i" prompt is asked once and its escaped answer is reused in every per-file
        // command.
        f.Run({L"cp !t !i\"Target:\""});
        EXPECT_EQ(f.ran,
                  (std::vector<std::wstring>{L"cp b.c my\\ answer", L"cp c\\ d.h my\\ answer"}));
        EXPECT_EQ(f.asked, 1);
    }
}

TEST(MenuRunTest, CdMovesThePanelAndFailuresAndEscStopTheEntry) {
    {
        TRunFixture f;
        // "cd" is done by the host rather than the executor, so "/work/dir" with ".." becomes
        // "/work" and only "echo done" reaches the executor.
        const TMenuRunResult r = f.Run({L"cd ..", L"echo done"});
        EXPECT_EQ(f.ran, (std::vector<std::wstring>{L"echo done"}));
        EXPECT_EQ(f.host.changes, (std::vector<std::wstring>{L"/work"}));
        EXPECT_FALSE(r.cancelled);
    }
    {
        // A cd to a name from the panel arrives quoted and is unquoted.
        TRunFixture f;
        // "!f.d" expands to an escaped path plus ".d", and cd strips the backslashes before
        // changing the directory.
        f.Run({L"cd !f.d"});
        EXPECT_EQ(f.host.changes, (std::vector<std::wstring>{L"/work/dir/cur file.txt.d"}));
        EXPECT_TRUE(f.ran.empty());
    }
    {
        TRunFixture f;
        // The first command returns 0 and the second returns 3. The nonzero result stops the
        // entry, so "three" never runs and lastResult is 3.
        f.results = {0, 3};
        const TMenuRunResult r = f.Run({L"one", L"two", L"three"});
        EXPECT_EQ(f.ran.size(), 2U);
        EXPECT_EQ(r.lastResult, 3);
    }
    {
        TRunFixture f;
        // Escape at the prompt in the second command cancels before that command runs, so only
        // "first" is recorded.
        f.escape = true;
        const TMenuRunResult r = f.Run({L"first", L"second !i", L"third"});
        EXPECT_EQ(f.ran, (std::vector<std::wstring>{L"first"}));
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(f.host.changes.empty());
    }
}

} // namespace
