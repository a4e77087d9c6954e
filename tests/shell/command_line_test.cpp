// Command-line parsing: options, their values, the plain-argument rule and the
// texts printed on errors.
#include "shell/command_line.h"

#include "test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ox {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    // A "sub" directory and an existing my.ini file inside the temp directory, which Parse passes
    // as the working directory.
    void SetUp() override { m_temp.MakeTree({"sub/", "my.ini=[Options]\n"}); }
    TParseResult Parse(std::vector<std::string> args) { return ParseCommandLine(args, m_dir); }
    TTempDir m_temp;
    // Declared after m_temp, so it is initialized after it and Path() already names the made
    // directory.
    const std::string m_dir = m_temp.Path();
};

TEST_F(CommandLineTest, UsageTextIsExact) {
    EXPECT_STREQ(kUsageText,
                 "Usage:\tox [ini_file] [-v|-e file_name] [-l|-r directory] [-h remote_host]\n"
                 "\t-v: invoke internal viewer\n\t-e: invoke internal editor\n"
                 "\t-l: specify left panel's directory\n\t-r: specify right panel's directory\n"
                 "\t-h: connect to a remote host");
    EXPECT_STREQ(kNoFileSpecified, "No file specified");
}

TEST_F(CommandLineTest, NoArgumentsRunsWithDefaults) {
    TParseResult r = Parse({});
    EXPECT_EQ(r.outcome, ParseOutcome::Run);
    EXPECT_TRUE(r.options.configFile.empty());
    EXPECT_FALSE(r.options.viewFile || r.options.editFile || r.options.leftDir ||
                 r.options.rightDir || r.options.remoteHost || r.options.cdScript);
}

TEST_F(CommandLineTest, UnknownOptionGivesUsage) {
    for (const char* arg : {"-Q", "\\q", "-", "-?", "--help"}) {
        SCOPED_TRACE(arg);
        // Each unknown spelling is placed after valid options, so any unknown word anywhere ends
        // in Usage, including a bare "-" and "--help".
        EXPECT_EQ(Parse({"-l", "/tmp", arg, "-v", "f"}).outcome, ParseOutcome::Usage);
    }
}

TEST_F(CommandLineTest, OptionsTakeTheirValuesCaseInsensitivelyWithEitherPrefix) {
    struct Case {
        std::string option;
        // A pointer to member lets one loop check that each spelling fills its own slot, whether
        // it uses '-' or '\' and either case.
        std::optional<std::string> TCommandLine::*slot;
    };
    const Case cases[] = {
        {"-v", &TCommandLine::viewFile},   {"-V", &TCommandLine::viewFile},
        {"\\e", &TCommandLine::editFile},  {"-E", &TCommandLine::editFile},
        {"-L", &TCommandLine::leftDir},    {"\\l", &TCommandLine::leftDir},
        {"-r", &TCommandLine::rightDir},   {"\\R", &TCommandLine::rightDir},
        {"-h", &TCommandLine::remoteHost}, {"-x", &TCommandLine::cdScript},
        {"\\X", &TCommandLine::cdScript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TParseResult r = Parse({c.option, "value one"});
        ASSERT_EQ(r.outcome, ParseOutcome::Run);
        ASSERT_TRUE((r.options.*c.slot).has_value());
        EXPECT_EQ(*(r.options.*c.slot), "value one");
    }
}

TEST_F(CommandLineTest, ValueLooksLikeAnOptionButIsStillTheValue) {
    // An option takes the next argument as its value whatever it looks like: "-l -r" sets leftDir
    // to "-r", then "-r /b" sets rightDir.
    TParseResult r = Parse({"-l", "-r", "-r", "/b"});
    ASSERT_EQ(r.outcome, ParseOutcome::Run);
    EXPECT_EQ(*r.options.leftDir, "-r");
    EXPECT_EQ(*r.options.rightDir, "/b");
}

TEST_F(CommandLineTest, MissingValueSaysNoFileSpecified) {
    for (const char* opt : {"-v", "-e", "-l", "-r", "-h", "-x", "\\V"}) {
        SCOPED_TRACE(opt);
        // An option given last with no value gives NoFileSpecified, even after valid options.
        EXPECT_EQ(Parse({"-l", "/tmp", opt}).outcome, ParseOutcome::NoFileSpecified);
    }
}

TEST_F(CommandLineTest, PlainArgumentRule) {
    // An existing directory and a path that does not exist are ignored.
    EXPECT_TRUE(Parse({m_dir + "/sub"}).options.configFile.empty());
    EXPECT_TRUE(Parse({"sub"}).options.configFile.empty());
    EXPECT_TRUE(Parse({"missing.ini"}).options.configFile.empty());
    EXPECT_TRUE(Parse({"my.ini/below"}).options.configFile.empty());
    // An existing file becomes the configuration file, made absolute.
    EXPECT_EQ(Parse({"my.ini"}).options.configFile, m_dir + "/my.ini");
    // The relative path is joined to the working directory and its "." and ".." parts are
    // resolved.
    EXPECT_EQ(Parse({"./sub/../my.ini"}).options.configFile, m_dir + "/my.ini");
    EXPECT_EQ(Parse({m_dir + "/my.ini"}).options.configFile, m_dir + "/my.ini");
    // The last one wins; an ignored argument does not reset it.
    std::ofstream(m_dir + "/other.ini") << "\n";
    // The last existing file wins, and the ignored "sub" after it does not clear it.
    EXPECT_EQ(Parse({"my.ini", "other.ini", "sub"}).options.configFile, m_dir + "/other.ini");
}

TEST(MakeAbsoluteTest, Cases) {
    struct Case {
        const char* path;
        const char* cwd;
        const char* expected;
    };
    // Joins the path to cwd and normalizes it: ".." removes a part, "." and doubled slashes go, a
    // trailing slash is dropped, and "d/.." from "/" stays "/".
    const Case cases[] = {
        {"a.ini", "/home/u", "/home/u/a.ini"},
        {"../x", "/home/u", "/home/x"},
        {"/etc//ox.ini", "/home/u", "/etc/ox.ini"},
        {"d/..", "/", "/"},
        {"./d/", "/w", "/w/d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeAbsolute(c.path, c.cwd), c.expected);
    }
}

TEST(ProgramPathTest, IsTheRunningExecutable) {
    // Whatever the argument, the result must be an absolute path that the current user can
    // execute.
    const std::string path = ProgramPath("whatever");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
}

} // namespace
} // namespace ox
