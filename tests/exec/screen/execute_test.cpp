// The command executor on a headless console: real commands on a
// pseudo-terminal draw into the console cells; internal commands act on a
// fake panel host; keys reach the child through the attached session.
#include "exec/command_executor.h"
#include "exec/run_command.h"
#include "exec/scrollback_viewer.h"
#include "exec/template_run.h"
#include "foundation/options.h"
#include "screen_kit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Keeps one directory per panel side (index 0 or 1) and counts calls to ShowCommandScreen and
// PanelsChanged. Tests use the counts to tell whether a command went through a shell or was
// handled internally.
class CFakeHost : public ICommandHost {
public:
    std::wstring PanelDirectory(int side) override { return dirs[side]; }
    // Takes any directory as given without checking it and returns true, so a failing cd must be
    // detected before this is called.
    bool ChangePanelDirectory(int side, const std::wstring& d) override {
        dirs[side] = d;
        return true;
    }
    // Bumped once per Execute call that reaches the shell, as the colour test's count of one
    // shows.
    void ShowCommandScreen() override { ++shown; }
    void PanelsChanged() override { ++changed; }
    ITemplatePanel* TemplatePanel(int) override { return nullptr; }

    std::wstring dirs[2];
    int shown = 0;
    int changed = 0;
};

class ExecuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites m_dir in place with the unique name, which is why m_dir is a writable
        // char array. "sub dir" contains a space so the cd tests exercise quoting.
        ASSERT_NE(mkdtemp(m_dir), nullptr);
        ASSERT_EQ(mkdir((std::string(m_dir) + "/sub dir").c_str(), 0755), 0);
        // Both panels start in the temp directory. The wide string is made by widening each byte,
        // which is enough for the ASCII name mkdtemp produces.
        host.dirs[0] = host.dirs[1] = std::wstring(m_dir, m_dir + strlen(m_dir));
        // Options and ExecHooks are process-wide, so they are reset before each test in case an
        // earlier test changed them.
        Options() = TOptions{};
        ExecHooks() = TExecHooks{};
        setenv("SHELL", "/bin/sh", 1);
    }
    void TearDown() override {
        // Hooks are cleared again because a test's hook lambdas capture locals of that test body,
        // which are gone once it ends.
        ExecHooks() = TExecHooks{};
        (void)system((std::string("rm -rf '") + m_dir + "'").c_str());
    }
    int Run(const std::wstring& command, int flags = 0) {
        // The echoed prompt is ">" followed by the command, which is the text
        // EchoThenOutputThenABlankLine expects on row 4.
        return Execute(host, screen.Console(), command, 0, L">" + command, flags);
    }
    // Types into the child once it runs and has shown `shown`.
    std::thread TypeWhenShown(std::string shown, std::function<void(ITerminalSession&)> type) {
        // This runs on its own thread because Execute blocks the test thread until the child ends.
        // It polls until a session exists and the text is on screen. Find is taken under
        // ConsoleMutex because the executor writes cells at the same time. After 20 seconds it
        // gives up without typing.
        return std::thread([this, shown, type] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline) {
                ITerminalSession* s = screen.Console().TerminalSession();
                bool found = false;
                {
                    std::lock_guard lock(ConsoleMutex());
                    found = screen.Find(shown);
                }
                if (s && found) {
                    type(*s);
                    return;
                }
                std::this_thread::yield();
            }
        });
    }

    char m_dir[64] = "/tmp/ox-exec-XXXXXX";
    // 40 columns by 10 rows; RowTrimmed indexes rows 0 to 9.
    THeadlessScreen screen{40, 10};
    CFakeHost host;
    // The console's scroll-back store as text.
    std::vector<std::u32string> Scrollback() {
        std::vector<std::u32string> lines;
        const CScrollback& store = screen.Console().Scrollback();
        for (size_t i = 0; i < store.Count(); ++i) {
            std::u32string text;
            for (const TCell& c : store.Line(i))
                text += c.ch;
            lines.push_back(text);
        }
        return lines;
    }
};

TEST_F(ExecuteTest, ColouredOutputLandsInTheCells) {
    // Attrs gives two hex digits per cell for the 9 cells starting at "x": 07 for x, 04 three
    // times for red, 14 four times because 44 sets a blue background under the still-red
    // foreground, then 07 after the reset.
    EXPECT_EQ(Run(L"printf 'x\\033[31mred\\033[44mblue\\033[0m.\\n'"), 0);
    int column = 0, line = 0;
    ASSERT_TRUE(screen.Find("xredblue.", &column, &line)) << screen.Dump();
    EXPECT_EQ(screen.Attrs(line, column, 9), "070404041414141407") << screen.Dump();
    // A single shell command shows the command screen once and reports panel changes once.
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(host.changed, 1);
}

TEST_F(ExecuteTest, EchoThenOutputThenABlankLine) {
    // kExecBlankLine adds a blank line after the output. Counted from the bottom, that is the
    // cursor's row 9, the blank rows 8 and 7, the output on rows 6 and 5, and the echoed command
    // on row 4.
    EXPECT_EQ(Run(L"echo one; echo two", kExecBlankLine), 0);
    // From the bottom: the cursor's line, two blank lines, output, echo.
    EXPECT_EQ(screen.RowTrimmed(9), "");
    EXPECT_EQ(screen.RowTrimmed(8), "");
    EXPECT_EQ(screen.RowTrimmed(7), "");
    EXPECT_EQ(screen.RowTrimmed(6), "two");
    EXPECT_EQ(screen.RowTrimmed(5), "one");
    EXPECT_EQ(screen.RowTrimmed(4), ">echo one; echo two") << screen.Dump();
    int column = -1, line = -1;
    screen.Console().GetCursorPos(column, line);
    EXPECT_EQ(column, 0);
}

TEST_F(ExecuteTest, OutputWithoutAFinalLineBreakStillEndsTheLine) {
    // printf ends without a newline, yet the cursor must still be back at column 0. The test
    // expects "abc" two rows above the cursor's row.
    EXPECT_EQ(Run(L"printf 'a%sc' b"), 0);
    int column = -1, line = -1;
    screen.Console().GetCursorPos(column, line);
    EXPECT_EQ(column, 0);
    int found = -1;
    ASSERT_TRUE(screen.Find("abc", nullptr, &found));
    EXPECT_EQ(found, line - 2) << screen.Dump();
}

TEST_F(ExecuteTest, ExitCodeAndTheWorkingDirectory) {
    // The single-quoted panel path works because the mkdtemp name holds no quote. Passing requires
    // both that the child starts in the panel directory and that Run returns the shell's exit
    // status, 7.
    EXPECT_EQ(Run(L"test \"$(pwd)\" = '" + host.dirs[0] + L"' && exit 7"), 7);
}

TEST_F(ExecuteTest, ScrollBackViewerPagesThroughAndPutsTheScreenBack) {
    // 50 lines of output on a 10-row screen, so the scroll-back has lines to page through.
    EXPECT_EQ(Run(L"seq 101 150"), 0);
    const std::string before = screen.Dump();
    const size_t stored = screen.Console().Scrollback().Count();
    // These keys are queued before the viewer starts. The handler below records the top row each
    // time it is called, queues End the first time and Esc the second, so exactly two snapshots
    // are expected.
    screen.Keys("<PgUp><PgUp><Home>");
    std::vector<std::string> tops;
    screen.Console().SetStarvationHandler([&] {
        tops.push_back(screen.RowTrimmed(0));
        if (tops.size() == 1)
            screen.Keys("<End>");
        else
            screen.Keys("<Esc>");
    });
    CScrollBackViewer(screen.Console()).Run();
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0], "");           // Home: the oldest lines, blank ones
    EXPECT_EQ(screen.Dump(), before); // the screen is back
    // Viewing must not add lines to or remove lines from the store.
    EXPECT_EQ(screen.Console().Scrollback().Count(), stored);
}

TEST(ScrollBackViewer, Moves) {
    // By these values, End with 100 lines and a 10-row page gives 90, which is 100 − 10. PgUp from
    // 90 gives 81, a step of 9 that keeps one line overlapping. PgUp from 5 is clamped at 0, and
    // Down stops at 90. With only 5 lines, End stays at 0.
    EXPECT_EQ(CScrollBackViewer::Move(0, 100, 10, Key::End), 90);
    EXPECT_EQ(CScrollBackViewer::Move(90, 100, 10, Key::PgUp), 81);
    EXPECT_EQ(CScrollBackViewer::Move(5, 100, 10, Key::PgUp), 0);
    EXPECT_EQ(CScrollBackViewer::Move(89, 100, 10, Key::Down), 90);
    EXPECT_EQ(CScrollBackViewer::Move(90, 100, 10, Key::Down), 90);
    EXPECT_EQ(CScrollBackViewer::Move(50, 100, 10, Key::Home), 0);
    EXPECT_EQ(CScrollBackViewer::Move(50, 100, 10, Key::Mouse, 1), 47);
    EXPECT_EQ(CScrollBackViewer::Move(0, 5, 10, Key::End), 0);
}

TEST_F(ExecuteTest, LinesScrolledOffGoToTheScrollBack) {
    // seq 1 30 on 10 rows pushes at least 20 lines off the top.
    EXPECT_EQ(Run(L"seq 1 30"), 0);
    const auto scrollback = Scrollback();
    ASSERT_GE(scrollback.size(), 20u);
    bool tenth = false;
    for (const auto& l : scrollback)
        tenth = tenth || l.substr(0, 3) == U"10 ";
    EXPECT_TRUE(tenth);
}

TEST_F(ExecuteTest, ScrollBackOffRecordsNothing) {
    Options().ConsoleScrollback = false;
    // Both the option and the store's recording are switched off; with recording off the store
    // must stay empty even though 30 lines scroll.
    screen.Console().Scrollback().SetRecording(false); // as the shell sets it
    EXPECT_EQ(Run(L"seq 1 30"), 0);
    EXPECT_TRUE(Scrollback().empty());
}

TEST_F(ExecuteTest, FullScreenProgramLeavesNoTrace) {
    // 1049h enters the alternate screen and 1049l leaves it. The 30 numbers drawn there must
    // appear neither on the main screen nor in scroll-back, while "before", printed earlier, must
    // survive.
    EXPECT_EQ(Run(L"printf 'before\\n\\033[?1049h\\033[2J'; seq 1 30; printf '\\033[?1049l'"), 0);
    EXPECT_FALSE(screen.Find("30")) << screen.Dump();
    EXPECT_TRUE(screen.Find("before"));
    const auto scrollback = Scrollback();
    EXPECT_TRUE(scrollback.empty() || scrollback.back().find(U"30") == std::u32string::npos);
    for (const auto& l : scrollback)
        EXPECT_EQ(l.find(U"29"), std::u32string::npos);
}

TEST_F(ExecuteTest, KeysReachTheChild) {
    // Types "Ann" and Enter through the session once "name?" is visible.
    std::thread typist = TypeWhenShown("name?", [](ITerminalSession& s) {
        for (char c : std::string("Ann"))
            s.Character(static_cast<char32_t>(c));
        s.Key(Key::Enter, 0);
    });
    // The prompt is built with printf '%s?' name, so the echoed command line does not contain
    // "name?". Only the child's own output lets the typist start.
    EXPECT_EQ(Run(L"printf '%s?' name; read n; echo \"hello $n\""), 0);
    typist.join();
    EXPECT_TRUE(screen.Find("hello Ann")) << screen.Dump();
}

TEST_F(ExecuteTest, CtrlCStopsTheChild) {
    // Ctrl+C through the console's key entry, as the window gives it, until
    // the command has ended (a shell may miss one that comes while it starts
    // a program).
    std::atomic<bool> done{false};
    // The quoted re''ady trick works the same way: the echo shows re''ady, so "ready" appears only
    // once the shell has run the echo.
    std::thread typist([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool shown = false;
        while (!done && !shown && std::chrono::steady_clock::now() < deadline) {
            std::lock_guard lock(ConsoleMutex());
            shown = screen.Find("ready");
        }
        // Ctrl+C is resent every 300 ms until Run returns or the 20-second deadline passes.
        while (!done && std::chrono::steady_clock::now() < deadline) {
            TKeyInput key;
            key.keyval = 'c';
            key.gdkState = 4; // Control
            screen.Console().HandleKey(key);
            const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (!done && std::chrono::steady_clock::now() < next)
                std::this_thread::yield();
        }
    });
    const auto start = std::chrono::steady_clock::now();
    // sleep 100 alone would take 100 seconds, so finishing within the 30-second bound shows that
    // Ctrl+C stopped the child.
    const int result = Run(L"echo re''ady; sleep 100");
    // Set only after Run returns, so the typist keeps sending until the command has really ended.
    done = true;
    typist.join();
    EXPECT_NE(result, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // Keys pressed after the end wait for the panels, they are not lost.
    while (screen.PendingEvents() > 0)
        (void)screen.Console().Events().Pop(0);
}

TEST_F(ExecuteTest, CdChangesThePanel) {
    const std::wstring base = host.dirs[0];
    // All four forms are handled without a shell: a backslash-escaped space, "cd.." without a
    // space, a quoted name, and "cd -" back to the previous directory. That is why shown stays 0.
    EXPECT_EQ(Run(L"cd sub\\ dir"), 0);
    EXPECT_EQ(host.dirs[0], base + L"/sub dir");
    EXPECT_EQ(Run(L"cd.."), 0);
    EXPECT_EQ(host.dirs[0], base);
    EXPECT_EQ(Run(L"cd 'sub dir'"), 0);
    EXPECT_EQ(Run(L"cd -"), 0);
    EXPECT_EQ(host.dirs[0], base);
    EXPECT_EQ(host.shown, 0); // nothing ran in a shell
}

TEST_F(ExecuteTest, CdToNothingSaysInvalidDirectory) {
    // The queued Enter must be used up while the missing directory is reported, leaving no pending
    // events. Run returns -1 and no shell runs.
    screen.Keys("<Enter>");
    EXPECT_EQ(Run(L"cd nosuch"), -1);
    EXPECT_EQ(screen.PendingEvents(), 0u);
    EXPECT_EQ(host.shown, 0);
}

TEST_F(ExecuteTest, SetReachesLaterChildren) {
    // Spaces around "=" are not part of the name or the value, and the value keeps its inner
    // space; a later child sees "[some value]".
    EXPECT_EQ(Run(L"set OXTEST = some value"), 0);
    EXPECT_EQ(Run(L"echo \"[$OXTEST]\""), 0);
    EXPECT_TRUE(screen.Find("[some value]")) << screen.Dump();
}

TEST_F(ExecuteTest, DetachedCommandShowsNothing) {
    const std::string marker = std::string(m_dir) + "/marker";
    // A trailing & runs the command detached, so Run returns at once. The marker file is the only
    // sign the child ran. The split vis""ible keeps the echoed command from matching "visible".
    EXPECT_EQ(Run(L"sh -c 'echo vis\"\"ible; touch marker' &"), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (access(marker.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(access(marker.c_str(), F_OK), 0);
    EXPECT_FALSE(screen.Find("visible")) << screen.Dump();
}

TEST_F(ExecuteTest, ViewAndEditGoToTheirHooks) {
    std::wstring viewed, edited;
    // The rest of the line reaches the hook as one unquoted string, spaces included, as "/etc/a b"
    // shows.
    ExecHooks().view = [&](const std::wstring& f) { viewed = f; };
    ExecHooks().edit = [&](const std::wstring& f) { edited = f; };
    EXPECT_EQ(Run(L"$view /etc/a b"), 0);
    EXPECT_EQ(Run(L"$edit x.txt"), 0);
    EXPECT_EQ(viewed, L"/etc/a b");
    EXPECT_EQ(edited, L"x.txt");
}

} // namespace
