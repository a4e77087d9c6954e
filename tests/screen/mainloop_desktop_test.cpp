// The desktop commands on the panel screen: Ctrl+W starts the desktop's file
// manager and Shift+F1 a browser (stub programs in a private PATH record
// their arguments), Alt+Shift+F6 writes launchers into ~/Desktop.
#include "mainloop_fixture.h"

#include "foundation/text_convert.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

// Each test runs with its stub directory ahead of the usual PATH and with the desktop named as
// xfce, so the launcher commands find the recording stubs rather than real programs.
class MainLoopDesktopTest : public MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // A missing PATH is saved as an empty string, so TearDown sets PATH to empty rather than
        // leaving it unset.
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        // The directory name holds a space, so the stubs are reached through a PATH entry that has
        // a space in it.
        m_bin = m_dir + "/stub bin";
        ASSERT_EQ(mkdir(m_bin.c_str(), 0755), 0);
        // Prepending puts the stubs ahead of any installed program with the same name.
        setenv("PATH", (m_bin + ":" + m_savedPath).c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "xfce", 1);
        // KDE_SESSION_VERSION is cleared so that the environment names xfce alone.
        unsetenv("KDE_SESSION_VERSION");
    }
    void TearDown() override {
        setenv("PATH", m_savedPath.c_str(), 1);
        // XDG_CURRENT_DESKTOP is unset, not restored; any value it had before SetUp is lost.
        unsetenv("XDG_CURRENT_DESKTOP");
        MainLoopTest::TearDown();
    }
    // A program that writes its arguments, one a line, to <name>.args.
    void Stub(const std::string& name) {
        const std::string file = m_bin + "/" + name;
        // printf '%s\n' "$@" writes one argument per line, so an argument with spaces stays on one
        // line. The list goes to a .tmp file and is then renamed. Because Recorded polls only for
        // the .args file to exist, it can never read a half-written list.
        std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << m_dir << "/" << name
                            << ".args.tmp\" && mv \"" << m_dir << "/" << name << ".args.tmp\" \""
                            << m_dir << "/" << name << ".args\"\n";
        // Without the execute bit, the PATH lookup would skip the stub.
        ASSERT_EQ(chmod(file.c_str(), 0755), 0);
    }
    // The recorded arguments, once the detached program has written them.
    std::string Recorded(const std::string& name) {
        const std::string file = m_dir + "/" + name + ".args";
        // Polls every 10 ms for up to 1000 rounds, about 10 s. If the file never appears, the
        // stream fails and an empty string comes back, so the caller's expectation fails instead
        // of hanging.
        for (int i = 0; i < 1000 && access(file.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void PutCursor(const wchar_t* name) {
        CPanel& p = m_loop->Panel(0).Model();
        p.SetCursor(p.IndexOf(name));
    }
    std::string m_savedPath;
    std::string m_bin;
};

TEST_F(MainLoopDesktopTest, CtrlWOpensTheDirectoryInTheDesktopsFileManager) {
    Stub("nautilus");
    Stub("thunar");
    const std::string odd = m_dir + "/odd $(touch pwned) dir";
    ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
    ASSERT_TRUE(m_loop->Panel(0).ChangeDirectory(Utf8ToWestring(odd)));
    Run("<Ctrl-W>");
    // The desktop's own (xfce, letter case aside), with the name as one argument.
    EXPECT_EQ(Recorded("thunar"), odd + "\n");
    // Both file managers are stubbed, but only the xfce one may run; nautilus must leave no .args
    // file.
    EXPECT_NE(access((m_dir + "/nautilus.args").c_str(), F_OK), 0);
    EXPECT_NE(access((odd + "/pwned").c_str(), F_OK), 0);
}

TEST_F(MainLoopDesktopTest, ShiftF1ShowsTheManualInTheFirstBrowser) {
    Stub("epiphany");
    // Both browsers are stubbed, but only firefox's arguments are awaited.
    Stub("firefox");
    Run("<Shift-F1>");
    const std::string args = Recorded("firefox");
    EXPECT_EQ(args.rfind("file:///", 0), 0U) << args;
    EXPECT_NE(args.find("/share/doc/oxnav/manual/index.html\n"), std::string::npos) << args;
}

TEST_F(MainLoopDesktopTest, LaunchersForTheTaggedFilesOrTheOneUnderTheCursor) {
    ASSERT_EQ(mkdir((m_dir + "/Desktop").c_str(), 0755), 0);
    PutCursor(L"small.txt");
    std::vector<std::string> screens;
    // The Enter typed at the first wait accepts the launcher dialog, and that screen is kept in
    // screens[0].
    AnswerAtWaits(m_screen, {"<Enter>"}, screens);
    Run("<Alt-Shift-F6>");
    ASSERT_GE(screens.size(), 1U);
    EXPECT_NE(screens[0].find("Make an object for"), std::string::npos) << screens[0];
    // The title is made from the file name: small.txt gives "Small", and the launcher file is
    // Small.desktop.
    EXPECT_NE(screens[0].find("Title: Small"), std::string::npos) << screens[0];
    std::ifstream in(m_dir + "/Desktop/Small.desktop");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // For a plain file the launcher opens the quoted path with xdg-open.
    EXPECT_NE(text.find("\nExec=xdg-open \"" + m_dir + "/small.txt\"\n"), std::string::npos)
        << text;

    // An executable: the check box asks for a terminal; the choice is kept.
    std::ofstream(m_dir + "/run.sh") << "#!/bin/sh\n";
    ASSERT_EQ(chmod((m_dir + "/run.sh").c_str(), 0755), 0);
    // The panels are read again so that the new run.sh can be found by name.
    m_loop->RereadBoth();
    PutCursor(L"run.sh");
    screens.clear();
    // Tab moves to the check box, Space ticks it, and Enter accepts.
    AnswerAtWaits(m_screen, {"<Tab><Space><Enter>"}, screens);
    Run("<Alt-Shift-F6>");
    ASSERT_GE(screens.size(), 1U);
    EXPECT_NE(screens[0].find("Terminal session"), std::string::npos) << screens[0];
    std::ifstream run(m_dir + "/Desktop/Run.desktop");
    const std::string runText(std::istreambuf_iterator<char>(run), {});
    // For an executable, Exec holds the quoted path itself, followed by Terminal=true.
    EXPECT_NE(runText.find("\nExec=\"" + m_dir + "/run.sh\"\nTerminal=true\n"), std::string::npos)
        << runText;

    CPanel& p = m_loop->Panel(0).Model();
    for (const wchar_t* n : {L"small.txt", L"big.dat", L"alpha"}) {
        PutCursor(n);
        // Ins tags the entry under the cursor.
        Run("<Ins>");
    }
    ASSERT_EQ(p.TaggedCount(), 3);
    screens.clear();
    AnswerAtWaits(m_screen, {"<Enter>"}, screens);
    Run("<Alt-Shift-F6>");
    ASSERT_GE(screens.size(), 1U);
    // With three entries tagged, the dialog counts the tags instead of naming the cursor entry.
    EXPECT_NE(screens[0].find("Make 3 objects"), std::string::npos) << screens[0];
    for (const char* f : {"Small.desktop", "Big.desktop", "Alpha.desktop"})
        EXPECT_EQ(access((m_dir + "/Desktop/" + f).c_str(), F_OK), 0) << f;
    std::ifstream big(m_dir + "/Desktop/Big.desktop");
    // Big.desktop gets Terminal=true even though big.dat is not executable; the box ticked on the
    // previous run is still set.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(big), {}).find("Terminal=true"),
              std::string::npos);
    // Making the launchers clears the tags.
    EXPECT_EQ(p.TaggedCount(), 0);
}

} // namespace
