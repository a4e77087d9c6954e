// Command templates: each macro letter, the answers, the tagged lists, and
// hostile names run through a real shell to prove each arrives as one
// argument, unchanged.
#include "exec/shell_quote.h"
#include "exec/template_expand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One panel row. marked is set only by Consume, which lets tests see which tagged names a list
// macro used up.
struct TFakeEntry {
    std::wstring name;
    bool tagged = false;
    bool marked = false;
};

// Consume clears the tag and sets marked. ExtractMember counts every call, fails only for the name
// "broken", and otherwise returns "/tmp/x/" plus the name.
class CFakePanel : public ITemplatePanel {
public:
    CFakePanel(std::wstring dir, std::vector<TFakeEntry> entries, int cursor = 0)
        : dir(std::move(dir)), entries(std::move(entries)), cursor(cursor) {}
    std::wstring Directory() const override { return dir; }
    bool CurrentName(std::wstring& name) const override {
        if (entries.empty()) return false;
        // cursor must index an existing entry whenever entries is non-empty.
        name = entries[static_cast<size_t>(cursor)].name;
        return true;
    }
    int Count() const override { return static_cast<int>(entries.size()); }
    bool Tagged(int i) const override { return entries[static_cast<size_t>(i)].tagged; }
    std::wstring Name(int i) const override { return entries[static_cast<size_t>(i)].name; }
    void Consume(int i) override {
        entries[static_cast<size_t>(i)].tagged = false;
        entries[static_cast<size_t>(i)].marked = true;
    }
    bool InArchive() const override { return archive; }
    bool ExtractMember(const std::wstring& name, std::wstring& temp) override {
        ++extractions;
        if (name == L"broken") return false;
        temp = L"/tmp/x/" + name;
        return true;
    }
    int TaggedCount() const {
        int n = 0;
        for (const auto& e : entries)
            n += e.tagged;
        return n;
    }

    std::wstring dir;
    std::vector<TFakeEntry> entries;
    int cursor;
    bool archive = false;
    int extractions = 0;
};

struct TFixture {
    // The left cursor sits on "b c.tar.gz" at index 1, so "!" expands to that name. The right
    // directory holds a space to test quoting of paths.
    CFakePanel left{L"/l", {{L"a.txt"}, {L"b c.tar.gz"}, {L"d"}}, 1};
    CFakePanel right{L"/r dir", {{L"r1.c"}, {L"r2"}}, 0};
    TTemplateContext context;
    std::vector<std::wstring> asked;
    std::wstring answer = L"typed";
    bool escape = false;
    std::map<std::string, std::string> env{{"HOME", "/home/u"}, {"EDITOR", "vi"}};

    // active 0 makes the left panel current, as the "!f" case shows. ask records each prompt and
    // returns false when escape is set. lookup answers only the names in env and reports false for
    // anything else.
    explicit TFixture(int active = 0) {
        context.left = &left;
        context.right = &right;
        context.activeSide = active;
        context.ask = [this](const std::wstring& prompt, std::wstring& a) {
            asked.push_back(prompt);
            a = answer;
            return !escape;
        };
        context.lookup = [this](const std::string& name, std::string& value) {
            auto it = env.find(name);
            if (it == env.end()) return false;
            value = it->second;
            return true;
        };
    }
    // ExpandTemplate edits t in place. A cancelled result is turned into "<cancelled>" so
    // comparisons show the cancellation instead of a half-expanded line.
    std::wstring Expand(std::wstring t, ExpandMode mode = ExpandMode::Full,
                        const std::wstring* file = nullptr, int* result = nullptr) {
        const int r = ExpandTemplate(t, file, context, mode);
        if (result) *result = r;
        return r == kExpandCancelled ? L"<cancelled>" : t;
    }
};

// Anything at or above 0x80 becomes '?', so comparisons through Narrow cannot tell two non-ASCII
// strings of equal length apart.
std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w)
        s += static_cast<char>(c < 0x80 ? c : '?');
    return s;
}

struct TMacroCase {
    int active;
    const wchar_t* templ;
    const wchar_t* expected;
};

TEST(TemplateMacros, EachLetter) {
    // Worked rows: "!" gives the cursor name with its space escaped, and "!f" the full path. "!F"
    // and "!P" use the other panel, and "!s" adds a trailing slash to "!p". "!x" drops only the
    // last extension, so "b c.tar.gz" becomes "b c.tar". "!!" is a literal "!". "!<" and "!>" pick
    // the left and right panel whatever is active. An unset $NOPE stays as written, and $home
    // matches HOME.
    const TMacroCase cases[] = {
        {0, L"echo !", L"echo b\\ c.tar.gz"},
        {0, L"echo !f", L"echo /l/b\\ c.tar.gz"},
        {0, L"echo !F", L"echo /r\\ dir/r1.c"},
        {0, L"cd !p; cd !s", L"cd /l; cd /l/"},
        {0, L"cd !P; cd !S", L"cd /r\\ dir; cd /r\\ dir/"},
        {0, L"gunzip !x", L"gunzip b\\ c.tar"},
        {0, L"echo !n.", L"echo ."},
        {0, L"echo !!", L"echo !"},
        {0, L"echo !!f", L"echo !f"},
        {0, L"echo !.bak", L"echo b\\ c.tar.gz.bak"},
        {0, L"cp !f !S", L"cp /l/b\\ c.tar.gz /r\\ dir/"},
        {1, L"echo !f", L"echo /r\\ dir/r1.c"},
        {1, L"echo !<f", L"echo /l/b\\ c.tar.gz"},
        {0, L"echo !>f", L"echo /r\\ dir/r1.c"},
        {0, L"echo !>p !<p", L"echo /r\\ dir /l"},
        {0, L"echo !l", L"echo b\\ c.tar.gz"},
        {0, L"echo !lf", L"echo /l/b\\ c.tar.gz"},
        {0, L"echo !L.", L"echo ."},
        {0, L"$EDITOR !", L"vi b\\ c.tar.gz"},
        {0, L"ls $HOME/bin $NOPE/x $HOME$x", L"ls /home/u/bin $NOPE/x /home/ux"},
        {0, L"ls $home/bin", L"ls /home/u/bin"},
        {0, L"echo !p$HOME", L"echo /l/home/u"},
    };
    for (const TMacroCase& c : cases) {
        TFixture f(c.active);
        EXPECT_EQ(Narrow(f.Expand(c.templ)), Narrow(c.expected)) << Narrow(c.templ);
    }
}

TEST(TemplateMacros, ForFileAppendsTheNameWhenThereIsNoMacro) {
    TFixture f;
    const std::wstring file = L"a b.txt";
    // With no macro in the template, ForFile appends a space and the quoted name; an empty
    // template gives the name alone. "!f" uses the given file under the left directory, not the
    // cursor entry.
    EXPECT_EQ(f.Expand(L"less", ExpandMode::ForFile, &file), L"less a\\ b.txt");
    EXPECT_EQ(f.Expand(L"", ExpandMode::ForFile, &file), L"a\\ b.txt");
    EXPECT_EQ(f.Expand(L"view !f", ExpandMode::ForFile, &file), L"view /l/a\\ b.txt");
}

TEST(TemplateMacros, PerFileMacroAndItsSuffixes) {
    TFixture f;
    const std::wstring file = L"archive.tar.gz";
    int result = 0;
    // "!t" takes the name from the passed file, and the result kExpandPerFile says the template
    // needs one run per file. "!tx" keeps ".profile" whole, so a leading dot does not count as an
    // extension. A template without "!t" returns 0.
    EXPECT_EQ(f.Expand(L"x !t !tf !tx", ExpandMode::Full, &file, &result),
              L"x archive.tar.gz /l/archive.tar.gz archive.tar");
    EXPECT_EQ(result, kExpandPerFile);
    const std::wstring dotfile = L".profile";
    EXPECT_EQ(f.Expand(L"!tx", ExpandMode::Full, &dotfile), L".profile");
    (void)f.Expand(L"echo !f", ExpandMode::Full, &file, &result);
    EXPECT_EQ(result, 0);
}

TEST(TemplateLists, TaggedNamesAreUsedUpAndMarked) {
    TFixture f;
    for (auto& e : f.left.entries)
        e.tagged = true;
    // Every listed name, the last one too, is followed by a space, giving "d ". Each tag is
    // cleared and the entry marked.
    EXPECT_EQ(f.Expand(L"tar cf x.tar !l"), L"tar cf x.tar a.txt b\\ c.tar.gz d ");
    EXPECT_EQ(f.left.TaggedCount(), 0);
    for (const auto& e : f.left.entries)
        EXPECT_TRUE(e.marked);
}

TEST(TemplateLists, OtherPanelWithDirectories) {
    TFixture f;
    f.right.entries[1].tagged = true;
    // The double space is the list's trailing space after "r2" plus the template's own space
    // before ".".
    EXPECT_EQ(f.Expand(L"cp !Lf ."), L"cp /r\\ dir/r2  .");
    EXPECT_EQ(f.right.TaggedCount(), 0);
}

TEST(TemplateLists, StopAtTheLengthLimitAndLeaveTheRestTagged) {
    TFixture f;
    f.left.entries.clear();
    // 100 names of 31 or 32 characters, far beyond one command line. The expansion must fit within
    // kTemplateListLimit yet exceed 900 characters. The unused names keep their tags, so the next
    // run continues with them.
    for (int i = 0; i < 100; ++i)
        f.left.entries.push_back(
            {std::wstring(30, static_cast<wchar_t>(L'a' + i % 26)) + std::to_wstring(i), true});
    const std::wstring out = f.Expand(L"rm !l");
    EXPECT_LE(out.size(), static_cast<size_t>(kTemplateListLimit));
    EXPECT_GT(out.size(), 900u);
    const int left = f.left.TaggedCount();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 100);
    // The next run goes on with the rest.
    (void)f.Expand(L"rm !l");
    EXPECT_LT(f.left.TaggedCount(), left);
}

TEST(TemplateLists, PrePassAndForFileDoNotConsumeTags) {
    TFixture f;
    f.left.entries[0].tagged = true;
    // PrePass leaves "!l" and "!t" untouched. ForFile with "!lf" uses the passed file "d", and the
    // tag on a.txt is not consumed by either.
    EXPECT_EQ(f.Expand(L"x !l !t", ExpandMode::PrePass), L"x !l !t");
    const std::wstring file = L"d";
    EXPECT_EQ(f.Expand(L"x !lf", ExpandMode::ForFile, &file), L"x /l/d");
    EXPECT_EQ(f.left.TaggedCount(), 1);
}

TEST(TemplateInput, AskedOnceInThePrePass) {
    TFixture f;
    f.answer = L"to dir";
    int result = 0;
    // The prompt inside the quotes is asked once, in the pre-pass. The quoted answer is
    // substituted, "!t" is kept for later, and "!!" stays doubled so the Full pass turns it into a
    // single "!". The two per-file runs that follow ask nothing.
    const std::wstring pre =
        f.Expand(L"cp !t !i\"Target:\" # !!", ExpandMode::PrePass, nullptr, &result);
    EXPECT_EQ(result, kExpandPerFile);
    EXPECT_EQ(pre, L"cp !t to\\ dir # !!");
    EXPECT_EQ(f.asked, std::vector<std::wstring>{L"Target:"});
    for (const wchar_t* name : {L"one", L"two"}) {
        const std::wstring n = name;
        EXPECT_EQ(f.Expand(pre, ExpandMode::Full, &n), L"cp " + n + L" to\\ dir # !");
    }
    EXPECT_EQ(f.asked.size(), 1u);
}

TEST(TemplateInput, AnswerWithTheMacroCharacterSurvivesTheSecondPass) {
    TFixture f;
    f.answer = L"wow!f";
    // With no quoted prompt, "?" is asked. The "!" in the answer is kept doubled after the
    // pre-pass, so the Full pass yields a literal "!" that then gets shell-escaped as "\!" rather
    // than expanding "!f".
    const std::wstring pre = f.Expand(L"echo !i", ExpandMode::PrePass);
    EXPECT_EQ(f.asked, std::vector<std::wstring>{L"?"});
    EXPECT_EQ(f.Expand(pre), L"echo wow\\!f");
}

TEST(TemplateInput, EscapeCancels) {
    TFixture f;
    f.escape = true;
    int result = 0;
    (void)f.Expand(L"x !i", ExpandMode::Full, nullptr, &result);
    EXPECT_EQ(result, kExpandCancelled);
}

TEST(TemplateArchive, MembersAreExtractedUnlessThePrePass) {
    TFixture f;
    f.left.archive = true;
    // In an archive, "!" extracts the cursor member and uses its temporary path. The pre-pass
    // leaves the extraction count at 1. A failed extraction cancels the whole expansion.
    EXPECT_EQ(f.Expand(L"view !"), L"view /tmp/x/b\\ c.tar.gz");
    EXPECT_EQ(f.left.extractions, 1);
    EXPECT_EQ(f.Expand(L"view !f", ExpandMode::PrePass), L"view !f");
    EXPECT_EQ(f.left.extractions, 1);
    f.left.entries[1].name = L"broken";
    int result = 0;
    (void)f.Expand(L"view !f", ExpandMode::Full, nullptr, &result);
    EXPECT_EQ(result, kExpandCancelled);
}

TEST(TemplateListFile, OneQuotedLinePerTaggedEntry) {
    char dir[] = "/tmp/ox-listfile-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    TFixture f;
    // "!@" writes a list file under tempDirectory, with one shell-quoted name per line ending in
    // CR LF, and expands to that file's quoted path. Unlike "!l", it leaves both tags set.
    f.context.tempDirectory = dir;
    f.left.entries[0].tagged = true;
    f.left.entries[1].tagged = true;
    const std::wstring out = f.Expand(L"zip -@ x < !@");
    ASSERT_EQ(out.rfind(L"zip -@ x < ", 0), 0u);
    std::string path = Narrow(out.substr(11));
    std::string unquoted;
    // Every backslash is dropped, which is enough to undo the quoting here because the mkdtemp
    // path contains no literal backslash.
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] != '\\') unquoted += path[i];
    std::ifstream in(unquoted, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "a.txt\r\nb\\ c.tar.gz\r\n");
    EXPECT_EQ(f.left.TaggedCount(), 2);
    unlink(unquoted.c_str());
    rmdir(dir);
}

// Runs a command line through a shell; returns what it printed.
std::string RunShell(const char* shell, const std::string& command) {
    // Only the child's stdout goes into the pipe, and stderr is left alone. 127 is returned from
    // the child if execl fails. The parent reads until end of file, so the write end must be
    // closed first, and the exit status is ignored.
    int fds[2];
    if (pipe(fds) != 0) return "<pipe>";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl(shell, shell, "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// Encodes one to three bytes per character, which covers only code points below 0x10000; every
// test name stays within that. For example, U+00E9 gives 0xC3 0xA9.
std::string Utf8(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) {
        const auto u = static_cast<uint32_t>(c);
        if (u < 0x80) {
            s += static_cast<char>(u);
        } else if (u < 0x800) {
            s += static_cast<char>(0xC0 | (u >> 6));
            s += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (u >> 12));
            s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return s;
}

TEST(TemplateQuoting, HostileNamesArriveAsOneArgumentUnchanged) {
    // Each name carries shell syntax that must reach printf as plain text: substitution,
    // separators, quotes, newlines, globs, tilde, braces, redirection, comments, history "!", a
    // trailing backslash and a lone CR.
    const std::vector<std::wstring> names = {
        L"a b",
        L"$(touch pwned)",
        L"`touch pwned`",
        L"x;touch pwned",
        L"it's",
        L"say \"hi\"",
        L"line\nbreak",
        L"line\n'quoted'\n",
        L"*",
        L"?",
        L"a\tb",
        L"~root",
        L"{a,b}",
        L"a&b",
        L"a|b",
        L"a>b",
        L"<a",
        L"#x",
        L"!event",
        L"back\\slash",
        L"=ls",
        L"^x",
        L"$HOME",
        L"${IFS}",
        L"[ab]",
        L"trail\\",
        L"\\\n",
        L"\u00e9 \u4e2d",
        L"!f!!",
        L"a  b",
        L"%1",
        L"'",
        L"\"",
        L"\r",
        L"semi;",
    };
    char dir[] = "/tmp/ox-quote-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Each shell that exists is tried; a missing /bin/bash is skipped, not failed.
    for (const char* shell : {"/bin/sh", "/bin/bash"}) {
        if (access(shell, X_OK) != 0) continue;
        for (const std::wstring& name : names) {
            TFixture f;
            // A single untagged entry under the cursor makes "!", "!f" and "!l" all expand to the
            // same name, since "!l" with no tags falls back to the current name.
            f.left.entries = {{name}};
            f.left.cursor = 0;
            f.left.dir = std::wstring(dir, dir + strlen(dir));
            for (const wchar_t* templ :
                 {L"printf '<%s>' !", L"printf '<%s>' !f", L"printf '<%s>' !l"}) {
                const std::wstring cmd = f.Expand(templ);
                // The command runs inside the temp directory, where a successful injection would
                // create "pwned"; that file is checked for once all names have run.
                const std::string out =
                    RunShell(shell, "cd " + std::string(dir) + " && " + Utf8(cmd));
                const std::wstring expect =
                    std::wstring(templ).back() == L'f' ? f.left.dir + L"/" + name : name;
                EXPECT_EQ(out, "<" + Utf8(expect) + ">") << shell << ": " << Utf8(cmd);
            }
        }
        EXPECT_NE(access((std::string(dir) + "/pwned").c_str(), F_OK), 0) << shell;
    }
    rmdir(dir);
}

TEST(TemplateQuoting, LeadingDashIsNoOption) {
    TFixture f;
    f.left.entries = {{L"-rf"}};
    f.left.cursor = 0;
    // A leading "-" gets "./" in front so rm cannot read it as an option. The full path already
    // begins with "/".
    EXPECT_EQ(f.Expand(L"rm !"), L"rm ./-rf");
    EXPECT_EQ(f.Expand(L"rm !f"), L"rm /l/-rf");
}

TEST(TemplateQuoting, EscapeMacroCharDoublesIt) {
    // Each "!" is doubled, so "!!" becomes four. The expansion then turns the doubled form back
    // into the original text.
    EXPECT_EQ(EscapeMacroChar(L"a!b!!", L'!'), L"a!!b!!!!");
    TFixture f;
    EXPECT_EQ(f.Expand(EscapeMacroChar(L"echo hi!", L'!')), L"echo hi!");
}

} // namespace
