// The archive commands through the real keys, with the real archivers run
// by a plain shell instead of the console's pseudo-terminal: make an
// archive of tagged files (Shift+F7), enter it, add (F5), delete (F8),
// extract (F5 out), edit a member (F4) and find what the archive holds
// afterwards; the refusals say so and change nothing.
#include "mainloop_fixture.h"

#include "archives/archive_types.h"
#include "exec/run_command.h"
#include "shell/archive_commands.h"
#include "shell/archiver_runner.h"
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class CShellRunner : public IArchiverRunner {
public:
    explicit CShellRunner(std::vector<std::string>& log) : m_log(log) {}
    int Run(const std::wstring& command, const std::wstring& directory) override {
        const std::string line = CommandBytes(command);
        m_log.push_back(line);
        const std::string full =
            "cd '" + CommandBytes(directory) + "' && (" + line + ") </dev/null >/dev/null 2>&1";
        const int status = std::system(full.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::vector<std::string>& m_log;
};

std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

class ArchiversTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // oxtar is found beside the other programs of the build.
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        setenv("PATH", (std::string(OX_BINARY_DIR) + "/bin:" + m_savedPath).c_str(), 1);
        SetArchiverRunnerFactory(
            [this](CMainLoop&) { return std::make_unique<CShellRunner>(m_commands); });
        std::ofstream(m_dir + "/one.txt") << "first\n";
        std::ofstream(m_dir + "/two.txt") << "second\n";
        std::ofstream(m_dir + "/new.txt") << "added later\n";
        ASSERT_EQ(mkdir((m_dir + "/out").c_str(), 0755), 0);
        m_loop->RereadBoth();
    }
    void TearDown() override {
        SetArchiverRunnerFactory({});
        ExecHooks().edit = nullptr;
        setenv("PATH", m_savedPath.c_str(), 1);
        MainLoopTest::TearDown();
    }
    void CursorTo(int side, const wchar_t* name) {
        const int at = IndexOf(side, name);
        ASSERT_GE(at, 0);
        m_loop->Panel(side).Model().SetCursor(at);
    }
    // Tags one.txt and two.txt in the left panel, cursor back on "..".
    void TagTwo() {
        CursorTo(0, L"one.txt");
        Run("<Insert>");
        CursorTo(0, L"two.txt");
        Run("<Insert><Home>");
    }
    std::string Members(const std::string& archive) {
        return Capture("bsdtar -tf '" + m_dir + "/" + archive + "' | sort | tr '\\n' ' '");
    }

    std::string m_savedPath;
    std::vector<std::string> m_commands;
};

TEST_F(ArchiversTest, ZipJourney) {
    LastArchiveType() = kArchiveZip;
    TagTwo();
    Run("<Shift-F7><Enter>");
    EXPECT_EQ(Members("archive.zip"), "one.txt two.txt ");
    EXPECT_EQ(CursorName(0), "archive.zip");

    // In the archive on the right; the left adds new.txt to it.
    m_loop->Panel(1).Model().SetCursor(IndexOf(1, L"archive.zip"));
    Run("<Tab><Enter>");
    m_loop->Activate(0);
    ASSERT_EQ(Directory(1), "/");
    CursorTo(0, L"new.txt");
    Run("<F5><Enter>");
    EXPECT_EQ(Members("archive.zip"), "new.txt one.txt two.txt ");
    EXPECT_GE(IndexOf(1, L"new.txt"), 0) << "the panel shows the archive as read again";

    // Delete one.txt from it.
    m_loop->Activate(1);
    CursorTo(1, L"one.txt");
    Run("<F8><Enter>");
    EXPECT_EQ(Members("archive.zip"), "new.txt two.txt ");
    EXPECT_LT(IndexOf(1, L"one.txt"), 0);

    // Extract two.txt into out/ (the left panel's directory).
    ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Westring((m_dir + "/out").c_str())));
    CursorTo(1, L"two.txt");
    Run("<F5><Enter>");
    EXPECT_EQ(ReadWholeFile(m_dir + "/out/two.txt"), "second\n");

    // Edit new.txt through a temporary copy: the change is written back.
    std::string edited;
    ExecHooks().edit = [&edited](const std::wstring& file) {
        edited = CommandBytes(file);
        std::ofstream(edited, std::ios::app) << "edited\n";
    };
    CursorTo(1, L"new.txt");
    Run("<F4>");
    ASSERT_FALSE(edited.empty());
    EXPECT_FALSE(PathExists(edited)) << "the temporary copy is removed";
    EXPECT_EQ(Capture("unzip -p '" + m_dir + "/archive.zip' new.txt"), "added later\nedited\n");
    EXPECT_EQ(Members("archive.zip"), "new.txt two.txt ");
}

TEST_F(ArchiversTest, CompressedTarGrowsAndShrinksThroughTheUpdateHelper) {
    LastArchiveType() = kArchiveTarGzip;
    TagTwo();
    Run("<Shift-F7><Enter>");
    ASSERT_EQ(Members("archive.tar.gz"), "one.txt two.txt ");
    m_loop->Panel(1).Model().SetCursor(IndexOf(1, L"archive.tar.gz"));
    Run("<Tab><Enter>");
    m_loop->Activate(0);
    // F6 moves new.txt in: the archive keeps the old members too.
    CursorTo(0, L"new.txt");
    Run("<F6><Enter>");
    EXPECT_EQ(Members("archive.tar.gz"), "new.txt one.txt two.txt ");
    EXPECT_FALSE(PathExists(m_dir + "/new.txt"));
    m_loop->Activate(1);
    CursorTo(1, L"two.txt");
    Run("<F8><Enter>");
    EXPECT_EQ(Members("archive.tar.gz"), "new.txt one.txt ");
    // A member edited without a change is not written back.
    ExecHooks().edit = [](const std::wstring&) {};
    const size_t before = m_commands.size();
    CursorTo(1, L"one.txt");
    Run("<F4>");
    EXPECT_EQ(m_commands.size(), before + 1) << "only the extraction ran";
}

// Members stored as "./name" (as tar writes them when named so) keep that
// name when an edited member is written back and when a file of the same
// name is added from the other panel: one member each, with the new content.
TEST_F(ArchiversTest, MembersStoredWithDotSlashKeepTheirNamesWhenReplaced) {
    ASSERT_EQ(
        std::system(("cd '" + m_dir + "' && tar -czf dots.tar.gz ./one.txt ./two.txt").c_str()), 0);
    m_loop->RereadBoth();
    m_loop->Panel(1).Model().SetCursor(IndexOf(1, L"dots.tar.gz"));
    Run("<Tab><Enter>");
    ASSERT_EQ(Directory(1), "/");
    const std::string list = "cd '" + m_dir + "' && tar -tzvf dots.tar.gz | awk '{print $3, $6}'";

    ExecHooks().edit = [](const std::wstring& file) {
        std::ofstream(CommandBytes(file), std::ios::app) << "edited\n";
    };
    CursorTo(1, L"one.txt");
    Run("<F4>");
    EXPECT_EQ(Capture(list), "7 ./two.txt\n13 ./one.txt\n");
    EXPECT_EQ(Capture("tar -xzOf '" + m_dir + "/dots.tar.gz' ./one.txt"), "first\nedited\n");

    std::ofstream(m_dir + "/two.txt") << "second, again\n";
    m_loop->Activate(0);
    m_loop->RereadBoth();
    CursorTo(0, L"two.txt");
    Run("<F5><Enter>");
    EXPECT_EQ(Capture(list), "13 ./one.txt\n14 ./two.txt\n");
    EXPECT_GE(IndexOf(1, L"two.txt"), 0);
}

TEST_F(ArchiversTest, RefusalsChangeNothing) {
    ASSERT_EQ(std::system(("gzip -k '" + m_dir + "/one.txt'").c_str()), 0);
    m_loop->RereadBoth();
    // Deleting from a single gzip file.
    CursorTo(0, L"one.txt.gz");
    Run("<Enter>");
    std::vector<std::string> screens;
    AnswerAtWaits(m_screen, {"<Enter>"}, screens);
    Run("<Down><F8>");
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find("Deleting from GZIP not supported"), std::string::npos) << screens[0];
    EXPECT_TRUE(m_commands.empty());

    // Two files into a single-file type.
    ASSERT_TRUE(m_loop->Panel(0).GoToParent());
    LastArchiveType() = kArchiveXz;
    TagTwo();
    screens.clear();
    AnswerAtWaits(m_screen, {"<Enter>", "<Enter>"}, screens);
    Run("<Shift-F7>");
    bool said = false;
    for (const std::string& s : screens)
        said = said || s.find("XZ archives cannot contain multiple files") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_TRUE(m_commands.empty());
    EXPECT_FALSE(PathExists(m_dir + "/archive.xz"));
}

TEST_F(ArchiversTest, FailedArchiverLeavesArchiveAndPanelAsTheyWere) {
    ASSERT_EQ(std::system(("cd '" + m_dir + "' && zip -q keep.zip one.txt two.txt").c_str()), 0);
    m_loop->RereadBoth();
    const std::string before = ReadWholeFile(m_dir + "/keep.zip");
    m_loop->Panel(1).Model().SetCursor(IndexOf(1, L"keep.zip"));
    Run("<Tab><Enter>");
    m_loop->Activate(1);
    CursorTo(1, L"one.txt");
    TOptionsGuard guard;
    Options().Archivers[kArchiveZip].Delete = "false";
    std::vector<std::string> screens;
    AnswerAtWaits(m_screen, {"<Enter>", "<Enter>"}, screens);
    Run("<F8>");
    bool said = false;
    for (const std::string& s : screens)
        said = said || s.find("An error occurred deleting") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(ReadWholeFile(m_dir + "/keep.zip"), before);
    EXPECT_GE(IndexOf(1, L"one.txt"), 0);
}

} // namespace
