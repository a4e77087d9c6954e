// The configuration file: defaults round trip, value types, stored paths,
// rule lines, bad lines, and a write that fails.
#include "console/colours.h"
#include "foundation/options.h"
#include "panels/filter_rule.h"
#include "shell/config.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test starts and ends with ResetConfiguration, so options and rule lists set by one test
// never reach the next. m_home keeps HOME private while a test runs, and m_path names the single
// file that Write fills and the loads and saves use.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { ResetConfiguration(); }
    void TearDown() override { ResetConfiguration(); }
    void Write(const std::string& text) { m_temp.Write("ox.ini", text); }
    std::string Read(const Estring& path) { return ReadWholeFile(path.Text()); }
    std::string Read() { return Read(m_path); }
    // Loads a "[General Options]" section made of the given lines.
    std::vector<TConfigMessage> LoadGeneral(const std::string& lines) {
        Write("[General Options]\n" + lines);
        return LoadConfiguration(m_path);
    }
    static std::string Utf8(const Westring& w) { return w.ToUtf8().Text(); }

    TTempDir m_temp;
    TPrivateHome m_home;
    // m_temp is declared above these two fields, so it is built before their initializers read its
    // path. Moving them above m_temp would read an object that has not been constructed yet.
    const std::string m_dir = m_temp.Path();
    const Estring m_path = (m_temp / "ox.ini").c_str();
};

TEST_F(ConfigTest, DefaultsWriteReadWriteGivesIdenticalBytes) {
    // The second argument is the screen height. ChecksAfterReading shows that it is written into a
    // Lines value that has been set.
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    const std::string first = Read();
    EXPECT_TRUE(LoadConfiguration(m_path).empty());
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    EXPECT_EQ(Read(), first);
    // A few landmarks of the fixed layout.
    EXPECT_EQ(first.rfind("\n[Associations]\n\n", 0), 0u);
    EXPECT_NE(first.find("\n[Archiver:ZIP]\nCompress=zip -r\nCompressListfileSwitch=-@ < \n"
                         "Extract=unzip --z\nExtractListfileSwitch=\nDelete=zip -d\n"
                         "CompressDirSpec=!\nExtractDirSpec=!/*\n\n"),
              std::string::npos);
    EXPECT_NE(first.find("CompressUpdate=oxtar -u %a %f\n"), std::string::npos);
    EXPECT_NE(first.find("\n[General Options]\nAutoIndent=off\nAutoSave=off\n"
                         "Background=gnome-terminal -x ! &\n"),
              std::string::npos);
    // Manual is accepted on load without a message (see EveryValueTypeSurvivesARoundTrip), yet
    // neither it nor Use132 is ever written.
    EXPECT_EQ(first.find("Manual="), std::string::npos);
    EXPECT_EQ(first.find("Use132="), std::string::npos);
    EXPECT_NE(first.find("\nWaitDOS=off\nColours="), std::string::npos);
    // The save must not leave "ox.!!!" beside the target once it has finished.
    EXPECT_EQ(access((m_dir + "/ox.!!!").c_str(), F_OK), -1) << "temporary file left behind";
}

TEST_F(ConfigTest, EveryValueTypeSurvivesARoundTrip) {
    // These values probe the parser. "-42abc" keeps its leading number. "#x" gives its first
    // character. "RSIZE" matches regardless of case. "bogus" falls back to the name sort. Colours
    // gives only three numbers. d3 fills StoredPaths slot 3. Manual is skipped.
    const auto messages = LoadGeneral("AutoSave=ON\n"
                                      "Background=xterm -e ! &\n"
                                      "Left=/home/\xc3\xa9t\xc3\xa9\n"
                                      "MaxHist=-42abc\n"
                                      "CmdChar=#x\n"
                                      "TimeMode=24\n"
                                      "LeftSort=RSIZE\n"
                                      "RightSort=bogus\n"
                                      "RightStyle=wide\n"
                                      "LeftType=info\n"
                                      "RightWidth=forcedhalf\n"
                                      "Shadows=off\n"
                                      "Colours=1 2 3\n"
                                      "Manual=ignored\n"
                                      "d3=/srv/data\n");
    // Not one of those lines is reported: the unknown sort name and the Manual key pass silently.
    EXPECT_TRUE(messages.empty());
    const TOptions& o = Options();
    EXPECT_TRUE(o.AutoSave);
    EXPECT_EQ(o.Background, Estring("xterm -e ! &"));
    EXPECT_EQ(Utf8(o.Left), "/home/\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(o.MaxHist, -42);
    EXPECT_EQ(o.CmdChar, '#');
    EXPECT_EQ(o.TimeMode, 24);
    EXPECT_EQ(o.LeftSort, kSortReverseSize);
    EXPECT_EQ(o.RightSort, kSortName);
    EXPECT_EQ(o.RightStyle, kStyleWide);
    EXPECT_EQ(o.LeftType, kTypeInfo);
    EXPECT_EQ(o.RightWidth, kWidthForcedHalf);
    EXPECT_FALSE(ShadowsEnabled());
    EXPECT_EQ(Colours()[0], 1);
    EXPECT_EQ(Colours()[2], 3);
    // Entries that Colours leaves out keep their defaults.
    EXPECT_EQ(Colours()[3], kDefaultColours[3]);
    EXPECT_EQ(Utf8(o.StoredPaths[3]), "/srv/data");
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    const std::string text = Read();
    // The saved text is normalised: "on" in lower case, the number without its tail, the sort name
    // in lower case, one command character. After the three given colours come further values,
    // hence the trailing space.
    for (const char* line :
         {"\nAutoSave=on\n", "\nLeft=/home/\xc3\xa9t\xc3\xa9\n", "\nMaxHist=-42\n", "\nCmdChar=#\n",
          "\nTimeMode=24\n", "\nLeftSort=rsize\n", "\nRightSort=name\n", "\nRightStyle=wide\n",
          "\nLeftType=info\n", "\nRightWidth=forcedhalf\n", "\nShadows=off\n", "\nColours=1 2 3 ",
          "\nd3=/srv/data\n\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Loading the normalised file from defaults and saving again must give the same bytes, so
    // normalising is stable.
    ResetConfiguration();
    ASSERT_TRUE(LoadConfiguration(m_path).empty());
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    EXPECT_EQ(Read(), text);
}

TEST_F(ConfigTest, OnOffAndStyleEdgeValues) {
    struct Case {
        const char* line;
        bool hidden;
        int style;
    };
    // Only "on" turns Hidden on, whatever its case, and "yes" turns it off. Keys match regardless
    // of case, and spaces around the key and the value are dropped. No reset runs between cases,
    // but every case sets both fields it checks.
    const Case cases[] = {
        {"Hidden=ON\nLeftStyle=tree\n", true, kStyleFull},
        {"Hidden=yes\nLeftStyle=BRIEF\n", false, kStyleBrief},
        {"hidden = on \nleftstyle=unix\n", true, kStyleUnix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(LoadGeneral(c.line).empty());
        EXPECT_EQ(Options().Hidden, c.hidden);
        EXPECT_EQ(Options().LeftStyle, c.style);
    }
    // A tree panel is written as "tree" although it reads back as full.
    Options().LeftStyle = kStyleTree;
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    EXPECT_NE(Read().find("\nLeftStyle=tree\n"), std::string::npos);
}

TEST_F(ConfigTest, UnknownKeyIsReportedWithItsLineNumber) {
    const auto messages = LoadGeneral("Hidden=on\nFrobnicate=3\nTabWidth=4\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Utf8(messages[0].text), "Bad directive (Frobnicate) in ox.ini, line 3");
    // Lines on both sides of the bad one are still applied.
    EXPECT_TRUE(Options().Hidden);
    EXPECT_EQ(Options().TabWidth, 4) << "reading goes on after a bad line";
}

TEST_F(ConfigTest, RuleLinesGoToTheirLists) {
    // The input mixes the odd cases. A single colon clears the second flag and a double colon sets
    // it. A line with no colon is dropped without a message. A rule under General Options lands in
    // the association list. The header-like "[Archiver:FOO]: x" line adds no rule at all, since
    // the association list ends up with three entries.
    Write("[Associations]\n"
          "*.txt : less !\n"
          "*.c :: vi !\n"
          "no separator here\n"
          "[Colours]\n"
          "*.o: :12\n"
          "[Directory Colours]\n"
          "*: 14\n"
          "[General Options]\n"
          "*.pdf: xdg-open !\n"
          "[Archiver:FOO]: x\n");
    const auto messages = LoadConfiguration(m_path);
    EXPECT_TRUE(messages.empty());
    const TFilterRuleList& open = RuleList(RuleSection::Associations);
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(Utf8(open[0].expression), "*.txt");
    EXPECT_EQ(Utf8(open[0].value), "less !");
    EXPECT_FALSE(open[0].second);
    EXPECT_EQ(Utf8(open[1].value), "vi !");
    EXPECT_TRUE(open[1].second);
    EXPECT_EQ(Utf8(open[2].expression), "*.pdf");
    // The expression is compiled into a filter that can match names.
    EXPECT_TRUE(open[2].filter.Matches(L"a.pdf"));
    const TFilterRuleList& colours = RuleList(RuleSection::Colours);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_TRUE(colours[0].second);
    // "*.o: :12" yields the value ":12" with the second flag set. It is saved as "*.o::12",
    // written after one colon.
    EXPECT_EQ(Utf8(colours[0].value), ":12") << "the colon stays in colour rules";
    ASSERT_EQ(RuleList(RuleSection::DirectoryColours).size(), 1u);
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    const std::string text = Read();
    // Rules are written without the spaces around the colon.
    EXPECT_NE(text.find("\n[Associations]\n*.txt:less !\n*.c::vi !\n*.pdf:xdg-open !\n\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n[Colours]\n*.o::12\n\n"), std::string::npos);
    ResetConfiguration();
    ASSERT_TRUE(LoadConfiguration(m_path).empty());
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    EXPECT_EQ(Read(), text);
}

TEST_F(ConfigTest, BadExpressionReportsErrorInAssociation) {
    // The first rule's expression cannot be parsed. Only that rule is dropped. One message names
    // the error, and its detail begins with the whole line.
    Write("[Associations]\n*.c & (: vi !\n*.h: vi !\n");
    const auto messages = LoadConfiguration(m_path);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Utf8(messages[0].text), "Error in association");
    EXPECT_EQ(Utf8(messages[0].detail).rfind("*.c & (: vi !", 0), 0u);
    EXPECT_EQ(RuleList(RuleSection::Associations).size(), 1u);
}

TEST_F(ConfigTest, EnvironmentValuesAreExpandedForUseAndSavedAsWritten) {
    setenv("OX_CFG_TEST", "val", 1);
    setenv("HOME", m_dir.c_str(), 1);
    // A worked expansion: B becomes "val" + "x" + ":" + "val" + "/y", because a '$' right after a
    // name ends it and is consumed. In C the lone "$ " and the unset name stay literal. D uses the
    // expanded A and B.
    Write("[Environment]\nA = ~/bin\nB=$OX_CFG_TEST$x:$OX_CFG_TEST/y\nC=$ $NOPE_OX_UNSET\n"
          "D=$A:$B\n");
    EXPECT_TRUE(LoadConfiguration(m_path).empty());
    const auto& env = Options().Environment;
    ASSERT_EQ(env.size(), 4u);
    EXPECT_EQ(std::string(env[0].Name.Text()), "A");
    // Value keeps the text as written, with spaces trimmed, while Expanded holds the result: "~"
    // becomes $HOME.
    EXPECT_EQ(std::string(env[0].Value.Text()), "~/bin");
    EXPECT_EQ(std::string(env[0].Expanded.Text()), m_dir + "/bin");
    EXPECT_EQ(std::string(env[1].Expanded.Text()), "valx:val/y");
    EXPECT_EQ(std::string(env[2].Expanded.Text()), "$ $NOPE_OX_UNSET");
    EXPECT_EQ(std::string(env[3].Expanded.Text()), m_dir + "/bin:valx:val/y");
    Estring looked;
    // LookupEnvironment finds an entry by name and hands back its expanded value.
    ASSERT_TRUE(LookupEnvironment("D", looked));
    EXPECT_EQ(std::string(looked.Text()), m_dir + "/bin:valx:val/y");
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    EXPECT_NE(Read().find("\n[Environment]\nA=~/bin\nB=$OX_CFG_TEST$x:$OX_CFG_TEST/y\n"
                          "C=$ $NOPE_OX_UNSET\nD=$A:$B\n\n"),
              std::string::npos);
}

// Whatever a configuration holds, load -> save -> load -> save writes the
// same bytes twice: nothing the user wrote drifts from one save to the next.
TEST_F(ConfigTest, SavingAgainChangesNoByte) {
    setenv("HOME", m_dir.c_str(), 1);
    // A variable whose value names itself: expanding the saved text again
    // would add a "/" at every save.
    setenv("OX_CFG_TEST", "/$OX_CFG_TEST", 1);
    // Each text is an edge case for stability: self references, an empty value, a line with no
    // name, a number with no digits, bad colours, bytes that do not form UTF-8, an empty CmdChar.
    const char* const configurations[] = {
        "[Environment]\nOX_CFG_TEST=$OX_CFG_TEST\nP=/$B\nQ=$OX_CFG_TEST$\nR=~/x:$P\nS=$$$\n"
        "T=$Q$Q\n",
        "[Environment]\nPATH=$PATH:~/bin\nE=\n=no name\n",
        "[General Options]\nMaxHist=abc\nLeft=~/src\nd1=$HOME/x\nColours=1 x 300 4\n",
        "[Associations]\n*.c::vi !\n[Colours]\n*.o::12\n[Environment]\nA=$A$A\n",
        "[General Options]\nLeft=\xff\xfe\nBogus=1\nCmdChar=\n",
    };
    for (const char* text : configurations) {
        SCOPED_TRACE(text);
        Write(text);
        (void)LoadConfiguration(m_path);
        ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
        const std::string first = Read();
        (void)LoadConfiguration(m_path);
        ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
        EXPECT_EQ(Read(), first);
    }
}

// Values that refer to earlier ones grow geometrically; the expansion stops at
// a bound far above any real value, the line is reported like any bad line
// and the memory used stays within the bound.
TEST_F(ConfigTest, SelfMultiplyingEnvironmentValuesAreBounded) {
    // "$A:$A": a '$' right after a name would be taken as its end.
    auto doubling = [](int lines, const std::string& seed) {
        std::string text = "[Environment]\nV0=" + seed + "\n";
        for (int i = 1; i < lines; ++i) {
            const std::string prev = "$V" + std::to_string(i - 1);
            text +=
                "V" + std::to_string(i) + "=" + prev + ":" + prev + ":" + prev + ":" + prev + "\n";
        }
        return text;
    };
    std::string wide = "[Environment]\nA=" + std::string(4000, 'a') + "\n";
    for (int i = 0; i < 2000; ++i)
        wide += "W" + std::to_string(i) + "=$A\n";
    struct TCase {
        const char* what;
        std::string text;
        size_t firstBadLine; // 0: none
    } const cases[] = {
        {"each line four times the last (1 KB of text)", doubling(60, "xxxxxxxxxxxxxxxx"), 9},
        {"a small seed takes longer to pass (131071 bytes still fit)", doubling(60, "x"), 11},
        {"many values of a few kilobytes", wide, 2 + 524},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.text);
        const auto messages = LoadConfiguration(m_path);
        size_t total = 0;
        for (const TEnvVar& v : Options().Environment) {
            EXPECT_LE(static_cast<size_t>(v.Expanded.Length()), kMaxEnvironmentValue);
            total += static_cast<size_t>(v.Expanded.Length());
        }
        EXPECT_LE(total, kMaxEnvironmentTotal);
        // Only the first message is checked; later lines may be reported too.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(Utf8(messages[0].text).substr(0, 15), "Bad directive (");
        EXPECT_NE(Utf8(messages[0].text).find(", line " + std::to_string(c.firstBadLine)),
                  std::string::npos)
            << Utf8(messages[0].text) << " (" << messages.size() << " messages)";
        // The user's lines are written back as they were, bad ones too.
        ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
        // Everything after the section header line must come back as it was written, the lines
        // that were rejected included.
        EXPECT_NE(Read().find(c.text.substr(c.text.find('\n') + 1)), std::string::npos);
    }
}

TEST_F(ConfigTest, AnIntegerThatIsNoNumberKeepsTheDefault) {
    struct TCase {
        const char* line;
        int maxHist;
        bool reported;
    } const cases[] = {
        {"MaxHist=abc", 500, true}, {"MaxHist=", 500, true},  {"MaxHist=-", 500, true},
        {"MaxHist=0", 0, false},    {"MaxHist=7x", 7, false}, {"MaxHist=+12", 12, false},
    };
    for (const TCase& c : cases) {
        const auto messages = LoadGeneral(std::string(c.line) + "\n");
        EXPECT_EQ(Options().MaxHist, c.maxHist) << c.line;
        ASSERT_EQ(messages.size(), c.reported ? 1u : 0u) << c.line;
        if (c.reported) {
            EXPECT_EQ(Utf8(messages[0].text), "Bad directive (MaxHist) in ox.ini, line 2");
        }
    }
}

TEST_F(ConfigTest, ArchiverKeysIgnoreCaseAndUnknownOnesAreDropped) {
    Write("[Archiver:RAR]\nextract = unrar x\nCompressUpdate=rar u\nBogus=1\n"
          "[archiver:zip]\nExtract=never\n");
    EXPECT_TRUE(LoadConfiguration(m_path).empty());
    // RAR's lines fill Archivers slot 1 and ZIP's defaults sit in slot 0. Key case is ignored, the
    // unknown Bogus passes without a message, and the later Extract line overrides the first.
    EXPECT_EQ(std::string(Options().Archivers[1].CompressUpdate.Text()), "rar u");
    // "[archiver:zip]" is no section name (case counts): its lines still
    // belong to the RAR section.
    EXPECT_EQ(std::string(Options().Archivers[0].Extract.Text()), "unzip --z");
    EXPECT_EQ(std::string(Options().Archivers[1].Extract.Text()), "never");
}

TEST_F(ConfigTest, ChecksAfterReading) {
    EXPECT_TRUE(LoadGeneral("MouSpeed=0\nTabWidth=9\nLines=300\nColumns=100\n").empty());
    EXPECT_EQ(Options().MouSpeed, 8);
    EXPECT_EQ(Options().TabWidth, 8);
    EXPECT_EQ(Options().Lines, 25);
    EXPECT_EQ(Options().Columns, 100);
    EXPECT_TRUE(LoadGeneral("MouSpeed=1001\nTabWidth=0\nLines=40\n").empty());
    EXPECT_EQ(Options().MouSpeed, 8);
    EXPECT_EQ(Options().TabWidth, 8);
    EXPECT_EQ(Options().Lines, 40);
    // Saving puts the screen's real height into a set Lines.
    ASSERT_EQ(SaveConfiguration(m_path, 50), 0);
    EXPECT_NE(Read().find("\nLines=50\n"), std::string::npos);
}

TEST_F(ConfigTest, LongAndBinaryLinesDoNoHarm) {
    const std::string longLine = "Left=" + std::string(5000, 'x') + "\n";
    std::string binary = "Right=/a";
    binary += '\0';
    binary += "junk\xff\xfe\x01\n";
    const auto messages = LoadGeneral(longLine + binary + "Bogus=1\n");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(Utf8(messages[0].text), "Bad directive (Left) in ox.ini, line 2")
        << "a line too long to read is reported, not dropped in silence";
    EXPECT_EQ(Utf8(messages[1].text), "Bad directive (Bogus) in ox.ini, line 4");
    EXPECT_TRUE(Options().Left.IsEmpty());
    // The NUL ends the value, so nothing from "junk" onwards is kept.
    EXPECT_EQ(Utf8(Options().Right), "/a");
    // A key as long as a line still gets its whole message, line number included.
    const std::string longKey(4000, 'K');
    const auto longKeyMessages = LoadGeneral("Hidden=on\n" + longKey + "=1\n");
    ASSERT_EQ(longKeyMessages.size(), 1u);
    EXPECT_EQ(Utf8(longKeyMessages[0].text), "Bad directive (" + longKey + ") in ox.ini, line 3");
    // Binary bytes without NUL are kept as text and written back unharmed.
    EXPECT_TRUE(LoadGeneral("Background=a\x01\xff b\n").empty());
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    EXPECT_NE(Read().find("\nBackground=a\x01\xff b\n"), std::string::npos);
}

// A line too long to read is never used and never dropped in silence: it is
// reported with its key (cut when long) and its line number, in any section.
TEST_F(ConfigTest, OverLongLinesAreReportedInEverySection) {
    // A key followed by kConfigMaxLine bytes makes a line too long. The last case has no '=' and
    // no section, so its key is the line, cut to 64 characters plus "...". In a rule the
    // expression acts as the key, and in the environment the name is trimmed.
    const std::string tail(kConfigMaxLine, 'v');
    struct TCase {
        std::string text;
        std::string message;
    } const cases[] = {
        {"[General Options]\nEditor=" + tail + "\n", "Bad directive (Editor) in ox.ini, line 2"},
        {"[Environment]\nA=1\nPATH = " + tail + "\n", "Bad directive (PATH) in ox.ini, line 3"},
        {"[Associations]\n*.c: " + tail + "\n", "Bad directive (*.c) in ox.ini, line 2"},
        {tail + "v\n[General Options]\n",
         "Bad directive (" + std::string(64, 'v') + "...) in ox.ini, line 1"},
    };
    for (const TCase& c : cases) {
        Write(c.text);
        const auto messages = LoadConfiguration(m_path);
        ASSERT_EQ(messages.size(), 1u) << c.message;
        EXPECT_EQ(Utf8(messages[0].text), c.message);
    }
    EXPECT_TRUE(RuleList(RuleSection::Associations).empty()) << "nothing of the long rule is used";
}

TEST_F(ConfigTest, FailedWriteLeavesTheOriginal) {
    // Root is not stopped by permissions, but a path through a regular file
    // fails for everybody.
    Write("[General Options]\nHidden=on\n");
    // The file is used as a directory. The save returns the errno, ENOTDIR, and the original keeps
    // every byte.
    const Estring inside = m_path + "/ox.ini";
    EXPECT_EQ(SaveConfiguration(inside, 25), ENOTDIR);
    EXPECT_EQ(Read(), "[General Options]\nHidden=on\n");
}

TEST_F(ConfigTest, SaveKeepsPermissionsAndMakesThePerUserDirectory) {
    Write("[General Options]\n");
    // The save must keep the file's existing mode, not apply one of its own.
    ASSERT_EQ(chmod(m_path.Text(), 0640), 0);
    ASSERT_EQ(SaveConfiguration(m_path, 25), 0);
    struct stat st {};
    ASSERT_EQ(stat(m_path.Text(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    setenv("HOME", m_dir.c_str(), 1);
    // The default path lives under $HOME/.oxl. Saving there makes the missing directory with mode
    // 0700.
    const Estring fresh = DefaultConfigurationPath();
    EXPECT_EQ(std::string(fresh.Text()), m_dir + "/.oxl/ox.ini");
    ASSERT_EQ(SaveConfiguration(fresh, 25), 0);
    ASSERT_EQ(stat((m_dir + "/.oxl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(access(fresh.Text(), R_OK), 0);
}

TEST_F(ConfigTest, UnreadableFileIsReportedMissingFileIsNot) {
    // A missing file gives no messages. A path that cannot be opened gives one: the errno text,
    // with the path as its detail.
    EXPECT_TRUE(LoadConfiguration((m_dir + "/absent.ini").c_str()).empty());
    Write("[General Options]\n");
    const Estring through = m_path + "/ox.ini"; // a regular file as a directory
    const auto messages = LoadConfiguration(through);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Utf8(messages[0].text), std::string(Estring::ErrorText(ENOTDIR).Text()));
    EXPECT_EQ(Utf8(messages[0].detail), std::string(through.Text()));
    EXPECT_EQ(Options().TabWidth, 8) << "the defaults stand";
}

} // namespace
