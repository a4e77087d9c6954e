// Archiver command lines: substitution, naming entries through directory
// specs, list files and command-line batches, and hostile names run
// through a real shell to show each arrives as exactly one argument.
#include "shell/archiver_command.h"

#include "exec/run_command.h"
#include "foundation/westring.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Records each command; the list file it names is read while it still
// exists.
class CRecordingRunner : public IArchiverRunner {
public:
    // Records each call. If the command names a list file, it is read right away, because
    // RunForEntries removes that file once the run returns.
    int Run(const std::wstring& command, const std::wstring& directory) override {
        commands.push_back(command);
        directories.push_back(directory);
        // The list file's name is quoted ("OX\#..."): the backslashes go.
        const size_t at = command.find(L"/OX\\#");
        if (at != std::wstring::npos) {
            // The path starts after the last '@', '=' or space before the match; this covers
            // "@/...", "--files-from=/..." and "< /...". If none is found, npos + 1 wraps to 0.
            const size_t start = command.find_last_of(L"@= ", at) + 1;
            std::wstring path;
            // Takes everything to the end of the command, so the list path must be the last word;
            // the escaping backslashes are dropped.
            for (wchar_t c : command.substr(start))
                if (c != L'\\') path += c;
            listPath = CommandBytes(path);
            listText = ReadWholeFile(listPath);
        }
        return status;
    }
    std::vector<std::wstring> commands;
    std::vector<std::wstring> directories;
    std::string listPath;
    std::string listText;
    // Returned by every Run; the failing-batch test overrides Run to return something else.
    int status = 0;
};

// Runs the command in a real shell and keeps its output.
class CShellRunner : public IArchiverRunner {
public:
    int Run(const std::wstring& command, const std::wstring& directory) override {
        // The command is appended unquoted, so the shell parses it exactly as BuildArchiverCommand
        // produced it, inside the target directory.
        const std::string line = "cd '" + CommandBytes(directory) + "' && " + CommandBytes(command);
        FILE* p = popen(line.c_str(), "r");
        if (!p) return -1;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            output.append(buffer, n);
        // pclose gives the child's wait status; any nonzero value becomes 1 and popen failure
        // gives -1, so the exact exit code is not kept.
        return pclose(p) == 0 ? 0 : 1;
    }
    std::string output;
};

// Fills only the extract fields; a test needing compress fields sets them itself.
TArchiverRecord Record(const char* extract, const char* listSwitch, const char* dirSpec) {
    TArchiverRecord r;
    r.Extract = extract;
    r.ExtractListfileSwitch = listSwitch;
    r.ExtractDirSpec = dirSpec;
    return r;
}

} // namespace

TEST(ArchiverCommandTest, TemplatesTakeArchiveAndFilesWhereTheySayOrAtTheEnd) {
    struct Case {
        const wchar_t* tmpl;
        const wchar_t* archive;
        const wchar_t* files;
        const wchar_t* expected;
    };
    // Spaces and shell characters are escaped with backslashes. With no %a or %f in the template,
    // the archive and then the files are appended. Each %a is replaced, and files are still
    // appended when %f is absent. Substitution is one pass, so "%f" inside the archive name
    // survives. A leading '-' gets "./" so it is not read as an option.
    const Case cases[] = {
        {L"gzip -dc %a > %f", L"a b.gz", L"x", L"gzip -dc a\\ b.gz > x"},
        {L"zip -d", L"/t/a.zip", L"m1 m2", L"zip -d /t/a.zip m1 m2"},
        {L"oxtar -u %a %f", L"/t/x.tar.gz", L"f", L"oxtar -u /t/x.tar.gz f"},
        {L"tool %f then %a", L"/a", L"n", L"tool n then /a"},
        {L"tool %a %a", L"/a", L"n", L"tool /a /a n"},
        // A placeholder inside the archive's own name stays as it is.
        {L"t %a %f", L"/p%f.zip", L"n", L"t /p%f.zip n"},
        {L"t", L"-x.zip", L"n", L"t ./-x.zip n"},
        {L"t", L"/a;rm -rf ~", L"n", L"t /a\\;rm\\ -rf\\ \\~ n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildArchiverCommand(c.tmpl, c.archive, c.files), c.expected) << c.tmpl;
}

TEST(ArchiverCommandTest, EntriesAreNamedThroughTheDirectorySpec) {
    struct Case {
        TArchiverName entry;
        const wchar_t* base;
        const wchar_t* spec;
        bool listFile;
        const wchar_t* expected;
    };
    // In the spec, "!" is the entry name and each space-separated word is a separate name. In list
    // mode, names are joined by newlines and left unescaped; on the command line they are joined
    // by spaces and escaped. Relative names starting with '-' get "./".
    const Case cases[] = {
        {{L"d", true}, L"", L"!/*", false, L"d/\\*"},
        {{L"d", true}, L"", L"!/*", true, L"d/*"},
        {{L"my dir", true}, L"", L"!", false, L"my\\ dir"},
        {{L"my dir", true}, L"", L"!", true, L"my dir"},
        {{L"d", true}, L"", L"! !/*", true, L"d\nd/*"},
        {{L"d", true}, L"", L"! !/*", false, L"d d/\\*"},
        {{L"sub/f x", false}, L"base/", L"!/*", false, L"base/sub/f\\ x"},
        {{L"f", false, true}, L"", L"", true, L"./f"},
        {{L"-rf", false}, L"", L"", false, L"./-rf"},
        {{L"-d", true}, L"", L"!/*", true, L"./-d/*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirSpecName(c.entry, c.base, c.spec, c.listFile), c.expected) << c.entry.path;
}

TEST(ArchiverCommandTest, ListFileHoldsTheNamesUnquotedAndIsRemovedAfterwards) {
    TTempDir tmp;
    // Points TMP at a fresh directory, so the list file lands there and its removal can be checked
    // by listing that directory.
    setenv("TMP", tmp.Path().c_str(), 1);
    CRecordingRunner runner;
    const TArchiverRecord rar = Record("rar x -std", "@", "!");
    std::vector<size_t> done;
    const TEntriesRun run = RunForEntries(runner, rar, ArchiverOp::Extract, L"/a/x.rar", L"",
                                          {{L"one two.txt", false}, {L"d$x", true}}, L"/target",
                                          [&](size_t i) { done.push_back(i); });
    unsetenv("TMP");
    ASSERT_EQ(runner.commands.size(), 1u);
    // The list switch "@" is followed directly by the absolute list path.
    EXPECT_EQ(runner.commands[0].rfind(L"rar x -std /a/x.rar @" + std::wstring(L"/"), 0), 0u)
        << std::string(CommandBytes(runner.commands[0]));
    EXPECT_EQ(runner.directories[0], L"/target");
    // One unescaped name per line, "$" included, in the order given.
    EXPECT_EQ(runner.listText, "one two.txt\nd$x\n");
    EXPECT_EQ(runner.listPath.rfind(tmp.Path() + "/", 0), 0u);
    EXPECT_FALSE(PathExists(runner.listPath));
    EXPECT_TRUE(tmp.List().empty());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(done, (std::vector<size_t>{0, 1}));
}

TEST(ArchiverCommandTest, ListFileSwitchesComeStraightBeforeThePath) {
    struct Case {
        const char* listSwitch;
        const wchar_t* prefix;
    };
    // The switch text is glued to the path with nothing added; "-@ < " brings its own spaces.
    for (const Case& c : {Case{"-@ < ", L"zip -r /z.zip -@ < /"},
                          Case{"--files-from=", L"zip -r /z.zip --files-from=/"}}) {
        CRecordingRunner runner;
        TArchiverRecord r;
        r.Compress = "zip -r";
        r.CompressListfileSwitch = c.listSwitch;
        (void)RunForEntries(runner, r, ArchiverOp::Compress, L"/z.zip", L"", {{L"a", false}}, L"/");
        ASSERT_EQ(runner.commands.size(), 1u);
        EXPECT_EQ(runner.commands[0].rfind(c.prefix, 0), 0u);
        EXPECT_EQ(runner.listText, "a\n");
    }
}

TEST(ArchiverCommandTest, NameWithLineBreakGoesOnTheCommandLineNotIntoTheListFile) {
    CRecordingRunner runner;
    (void)RunForEntries(runner, Record("7z x", "@", "!"), ArchiverOp::Extract, L"/a.7z", L"",
                        {{L"a\nb", false}}, L"/");
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_EQ(runner.commands[0], L"7z x /a.7z 'a\nb'");
}

TEST(ArchiverCommandTest, LongSelectionsRunInBatchesUnderTheLimit) {
    CRecordingRunner runner;
    std::vector<TArchiverName> names;
    for (int i = 0; i < 500; ++i)
        names.push_back(
            {L"a_rather_long_member_name_number_" + std::to_wstring(i) + L".txt", false});
    std::vector<size_t> done;
    // With an empty list switch, names go on the command line. 500 names of about 37 characters
    // far exceed the line limit, so the run needs more than ten commands.
    const TEntriesRun run =
        RunForEntries(runner, Record("unzip --z", "", "!/*"), ArchiverOp::Extract, L"/x.zip", L"",
                      names, L"/t", [&](size_t i) { done.push_back(i); });
    EXPECT_EQ(run.status, 0);
    EXPECT_GT(runner.commands.size(), 10u);
    std::wstring all;
    for (const std::wstring& c : runner.commands) {
        // The template, the archive and at most 1019 characters of it all.
        EXPECT_LE(c.size(), kArchiverLineLimit + std::wstring(L" /x.zip").size()) << c.size();
        // Strips the fixed prefix to leave just the names. The trailing space lets the last name
        // of each batch match the "name " search below.
        all += c.substr(std::wstring(L"unzip --z /x.zip ").size()) + L" ";
    }
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_NE(all.find(names[i].path + L" "), std::wstring::npos) << i;
    EXPECT_EQ(done.size(), names.size());
}

TEST(ArchiverCommandTest, FailingBatchStopsAndKeepsEarlierOnesProcessed) {
    class CFailSecond : public CRecordingRunner {
    public:
        int Run(const std::wstring& c, const std::wstring& d) override {
            CRecordingRunner::Run(c, d);
            // The second command reports 9, so RunForEntries must stop there: no third command,
            // status 9, and processed counting only the first batch.
            return commands.size() == 2 ? 9 : 0;
        }
    } runner;
    std::vector<TArchiverName> names;
    for (int i = 0; i < 100; ++i)
        names.push_back({std::wstring(100, static_cast<wchar_t>(L'a' + i % 26)), false});
    const TEntriesRun run =
        RunForEntries(runner, Record("x", "", ""), ArchiverOp::Extract, L"/a", L"", names, L"/");
    EXPECT_EQ(run.status, 9);
    EXPECT_EQ(runner.commands.size(), 2u);
    EXPECT_GT(run.processed, 0u);
    EXPECT_LT(run.processed, names.size());
}

TEST(ArchiverCommandTest, HostileNamesReachTheProgramAsOneArgumentEach) {
    TTempDir tmp;
    const std::vector<std::wstring> hostile = {
        L"plain",      L"with space", L"semi;colon", L"$(touch pwned)", L"`touch pwned`",
        L"star*",      L"quest?",     L"tab\there",  L"line\nbreak",    L"quote'single",
        L"dq\"x",      L"amp&",       L"pipe|x",     L"~tilde",         L"back\\slash",
        L"-rf",        L"#hash",      L"brace{a,b}", L"eq=x",           L"hat^x",
        L"sp ending ", L"pct%f%a",
    };
    CShellRunner runner;
    TArchiverRecord r;
    // printf writes one "<...>" line per argument it gets.
    r.Extract = "printf '<%s>\\n' %a %f";
    std::vector<TArchiverName> names;
    for (const std::wstring& h : hostile)
        names.push_back({h, false});
    Westring dir;
    (void)dir.FromUtf8(Estring(tmp.Path().c_str()));
    const TEntriesRun run = RunForEntries(runner, r, ArchiverOp::Extract, L"/my archive.zip", L"",
                                          names, std::wstring(dir.Text()));
    EXPECT_EQ(run.status, 0);
    std::string expected = "</my archive.zip>\n";
    for (const std::wstring& h : hostile) {
        // Names starting with '-' arrive with the "./" prefix added by the command builder.
        const std::wstring shown = h.front() == L'-' ? L"./" + h : h;
        expected += "<" + CommandBytes(shown) + ">\n";
    }
    EXPECT_EQ(runner.output, expected);
    // The shell runs in tmp, so any file there means a "touch pwned" inside a name was run.
    EXPECT_TRUE(tmp.List().empty()) << "the shell ran part of a name";
}
