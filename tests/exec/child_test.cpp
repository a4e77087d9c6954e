// Child processes: taking run requests apart, the child's environment, real
// short commands through a pseudo-terminal (polling, no sleeps), detached
// starts that leave no zombie, the X11 test.
#include "exec/detached.h"
#include "exec/pty_run.h"
#include "exec/run_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// `rest` is the command left after the keep ("#") and detach ("&") marks are removed; `program`
// and `arguments` are its two parts.
struct TParseCase {
    const char* command;
    bool keep, detached;
    const char* rest;
    const char* program;
    const char* arguments;
};

TEST(RunRequest, TakenApart) {
    const TParseCase cases[] = {
        {"ls -l", false, false, "ls -l", "ls", "-l"},
        {"  ls  ", false, false, "ls", "ls", ""},
        {"xterm &", false, true, "xterm", "xterm", ""},
        {"xterm   &", false, true, "xterm", "xterm", ""},
        {"#xclock -digital", true, false, "xclock -digital", "xclock", "-digital"},
        {"# xclock &", true, false, "xclock &", "xclock", "&"},
        {"ls|wc", false, false, "ls|wc", "ls", "|wc"},
        {"my\\ prog arg", false, false, "my\\ prog arg", "my prog", "arg"},
        {"a\\|b c", false, false, "a\\|b c", "a|b", "c"},
        {"echo \\&", false, false, "echo \\&", "echo", "\\&"},
        {"$view /etc/passwd", false, false, "$view /etc/passwd", "$view", "/etc/passwd"},
    };
    for (const TParseCase& c : cases) {
        const TRunRequest r = ParseRunRequest(c.command);
        EXPECT_EQ(r.keep, c.keep) << c.command;
        EXPECT_EQ(r.detached, c.detached) << c.command;
        EXPECT_EQ(r.command, c.rest) << c.command;
        EXPECT_EQ(r.program, c.program) << c.command;
        EXPECT_EQ(r.arguments, c.arguments) << c.command;
    }
}

// Makes a fresh temp directory holding a/one, b/two, b/one and b/xprog, each a small shell script.
// `m_dir` is the mkdtemp template, rewritten in place with the real name. TearDown removes it all.
class ProgramDirs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mkdtemp(m_dir), nullptr);
        for (const char* sub : {"/a", "/b"})
            ASSERT_EQ(mkdir((std::string(m_dir) + sub).c_str(), 0755), 0);
        Touch("/a/one");
        Touch("/b/two");
        Touch("/b/one");
        Touch("/b/xprog");
    }
    void TearDown() override { (void)system((std::string("rm -rf ") + m_dir).c_str()); }
    void Touch(const char* rel) { std::ofstream(std::string(m_dir) + rel) << "#!/bin/sh\n"; }
    std::string D(const char* rel) const { return std::string(m_dir) + rel; }
    char m_dir[64] = "/tmp/ox-prog-XXXXXX";
};

// The second argument is searched in order, so /a/one wins over /b/one. The third is searched only
// after it. An absolute name is returned if it exists and gives "" if it does not.
TEST_F(ProgramDirs, LookupThroughPathThenPathAppend) {
    EXPECT_EQ(FindProgram("one", D("/a") + ":" + D("/b"), ""), D("/a/one"));
    EXPECT_EQ(FindProgram("two", D("/a"), D("/b")), D("/b/two"));
    EXPECT_EQ(FindProgram("two", D("/a"), ""), "");
    EXPECT_EQ(FindProgram(D("/b/two"), "", ""), D("/b/two"));
    EXPECT_EQ(FindProgram(D("/b/none"), D("/b"), ""), "");
    // A directory is no program.
    EXPECT_EQ(FindProgram("b", m_dir, ""), "");
}

// Plain commands run in the terminal, and "&" detaches a program that is found. An X11 program
// detaches even without "&", unless "#" asks to keep it. Shell syntax or an unknown program stays
// in the terminal with "&" dropped. "$edit" and "$view" keep the whole command.
TEST_F(ProgramDirs, PlanDecidesHowACommandRuns) {
    const std::string path = D("/a") + ":" + D("/b");
    // Stands in for X11 detection: only b/xprog counts as an X11 program.
    const auto x11 = [&](const std::string& p) { return p == D("/b/xprog"); };
    struct TCase {
        const char* command;
        RunKind kind;
        const char* shellCommand;
    } cases[] = {
        {"one arg", RunKind::Terminal, "one arg"},
        {"one arg &", RunKind::Detached, "one arg"},
        {"xprog -x", RunKind::Detached, "xprog -x"},
        {"#xprog -x", RunKind::Terminal, "xprog -x"},
        {"cd / && ls &", RunKind::Terminal, "cd / && ls"},
        {"nosuch &", RunKind::Terminal, "nosuch"},
        {"$edit a b", RunKind::Edit, "$edit a b"},
        {"$view x", RunKind::View, "$view x"},
    };
    for (const TCase& c : cases) {
        const TRunPlan plan = PlanRun(c.command, path, "", x11);
        EXPECT_EQ(plan.kind, c.kind) << c.command;
        EXPECT_EQ(plan.command, c.shellCommand) << c.command;
    }
    // The argument is everything after "$view ", spaces included.
    EXPECT_EQ(PlanRun("$view a b.txt", path, "", x11).argument, "a b.txt");
}

// Each table entry is name, written text, expansion, and a flag that is false for BIG. Because
// BIG's entry is left out, the inherited BIG=old survives.
TEST(ChildSpec, Environment) {
    // Children get the expansion, never the text as written; a value whose
    // expansion passed the limits is left out.
    std::vector<TEnvVar> table = {{"FOO", "$BAR/x", "bar/x"},
                                  {"HOME", "/h", "/h"},
                                  {"BIG", "$A$A", "", false}};
    const CChildSpec spec("echo hi",
                          {"PATH=/usr/bin", "HOME=/root", "TERM=dumb", "SHELL=/bin/sh", "BIG=old"},
                          table, "/opt/x");
    EXPECT_EQ(spec.Variable("FOO"), "bar/x");
    EXPECT_EQ(spec.Variable("HOME"), "/h");
    EXPECT_EQ(spec.Variable("BIG"), "old");
    // TERM is set to xterm whatever the parent had.
    EXPECT_EQ(spec.Variable("TERM"), "xterm");
    EXPECT_EQ(spec.Variable("PATH"), "/usr/bin:/opt/x");
    EXPECT_EQ(spec.Arguments(), (std::vector<std::string>{"/bin/sh", "-c", "echo hi"}));
    const CChildSpec colon("x", {"PATH=/usr/bin:"}, {}, "/opt/x");
    EXPECT_EQ(colon.Variable("PATH"), "/usr/bin:/opt/x");
}

// An unset or empty SHELL, an absolute path that does not exist, or a name not on PATH all give
// /bin/sh. A bare name such as "bash" is resolved through PATH, assuming bash lives in /usr/bin or
// /bin.
TEST(ChildSpec, ShellFallsBackToBinSh) {
    for (const char* shell : {"", "SHELL=", "SHELL=/no/such/shell", "SHELL=nosuchshell"}) {
        std::vector<std::string> env = {"PATH=/usr/bin:/bin"};
        if (*shell) env.push_back(shell);
        const CChildSpec spec("x", env, {}, "");
        EXPECT_EQ(spec.Shell(), "/bin/sh") << shell;
    }
    const CChildSpec bash("x", {"PATH=/usr/bin:/bin", "SHELL=bash"}, {}, "");
    EXPECT_EQ(bash.Shell().substr(bash.Shell().size() - 5), "/bash");
}

// A peer that collects the output and types what a test queues.
class CTestPeer : public IPtyPeer {
public:
    // The wake pipe is non-blocking, so TakeInput can drain it without blocking. Type writes one
    // byte to its write end so the run loop sees WakeDescriptor readable and collects the queued
    // input.
    CTestPeer() { EXPECT_EQ(pipe2(m_wake, O_CLOEXEC | O_NONBLOCK), 0); }
    ~CTestPeer() override {
        close(m_wake[0]);
        close(m_wake[1]);
    }
    // Appends first, then calls `onOutput`, so a test can react to exactly what has arrived so
    // far, for example by typing an answer.
    void Output(std::string_view bytes) override {
        output += bytes;
        if (onOutput) onOutput(*this);
    }
    int WakeDescriptor() const override { return m_wake[0]; }
    // Draining the pipe stops the descriptor from staying readable. The swap hands over the queued
    // input and leaves the queue empty.
    std::string TakeInput() override {
        char buf[64];
        while (read(m_wake[0], buf, sizeof buf) > 0) {
        }
        std::string out;
        out.swap(m_input);
        return out;
    }
    // Any error reported here fails the tests, which expect this list empty.
    void WaitFailed(int error) override { waitErrors.push_back(error); }
    void Type(const std::string& bytes) {
        m_input += bytes;
        (void)write(m_wake[1], "x", 1);
    }

    std::string output;
    std::vector<int> waitErrors;
    std::function<void(CTestPeer&)> onOutput;

private:
    int m_wake[2];
    std::string m_input;
};

// The child gets this process's environment, no variable table and no PATH appendix, on an 80×25
// terminal unless a test asks otherwise.
TPtyOutcome RunCommand(const std::string& command, CTestPeer& peer, int columns = 80,
                       int lines = 25) {
    const CChildSpec spec(command, ProcessEnvironment(), {}, "");
    return RunOnPty(spec, columns, lines, peer);
}

// The terminal turns "\n" into "\r\n" in the output. The result is the exit status, -1 for a child
// killed by a signal, and 127 for a command not found.
TEST(PtyRun, ExitCodesAndOutput) {
    struct TCase {
        const char* command;
        int result;
        const char* output;
    } cases[] = {
        {"printf 'a\\nb'", 0, "a\r\nb"},           {"exit 3", 3, ""},
        {"echo x; exit 255", 255, "x\r\n"},        {"kill -9 $$", -1, ""},
        {"nosuchcommand-ox 2>/dev/null", 127, ""},
    };
    for (const TCase& c : cases) {
        CTestPeer peer;
        const TPtyOutcome out = RunCommand(c.command, peer);
        EXPECT_EQ(out.result, c.result) << c.command;
        EXPECT_EQ(peer.output, c.output) << c.command;
        EXPECT_TRUE(peer.waitErrors.empty());
    }
}

// Expects rows and columns as asked (50 132), TERM xterm, stdin and stdout both terminals, and
// erase set to ^H.
TEST(PtyRun, ChildSeesATerminalOfTheConsoleSize) {
    CTestPeer peer;
    const TPtyOutcome out = RunCommand(
        "stty size; echo $TERM; test -t 0 && test -t 1 && echo tty; stty -a | grep -o 'erase = ^H'",
        peer, 132, 50);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(peer.output, "50 132\r\nxterm\r\ntty\r\nerase = ^H\r\n");
}

// 300000 "x" bytes plus "END\r\n" (5 bytes) must all arrive.
TEST(PtyRun, OutputAfterTheShellExitsIsDrained) {
    CTestPeer peer;
    // Much more than one read: everything written before the exit arrives.
    const TPtyOutcome out = RunCommand("head -c 300000 /dev/zero | tr '\\0' 'x'; echo END", peer);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(peer.output.size(), 300000u + 5u);
    EXPECT_EQ(peer.output.substr(peer.output.size() - 5), "END\r\n");
}

TEST(PtyRun, TheLastOutputBeforeTheExitIsNeverLost) {
    // The kernel hands what the child wrote last (and the echo of typed
    // input) to the master a moment after the child may already have been
    // reaped: the loop must read on until the master reports the slave
    // closed. Answering a prompt and ending at once gives the race its best
    // chance; repeat it.
    for (int i = 0; i < 40; ++i) {
        CTestPeer peer;
        // Types "ab" and Enter once the prompt "?" alone has arrived. The expected output then
        // holds the echo "ab\r\n" followed by "got ab".
        peer.onOutput = [](CTestPeer& p) {
            if (p.output == "?") p.Type("ab\r");
        };
        const TPtyOutcome out = RunCommand("printf '?'; read x; printf \"got $x\"", peer);
        EXPECT_EQ(out.result, 0);
        ASSERT_EQ(peer.output, "?ab\r\ngot ab") << "run " << i;
    }
}

TEST(PtyRun, TypedInputReachesTheChild) {
    CTestPeer peer;
    peer.Type("hello\r");
    const TPtyOutcome out = RunCommand("read line; echo \"got $line\"", peer);
    EXPECT_EQ(out.result, 0);
    EXPECT_NE(peer.output.find("got hello"), std::string::npos) << peer.output;
}

// `shown` is how many bytes must arrive before ^C (0x03) is typed: 2 for the "go" echo, 10000 for
// yes. The run must end nonzero within 20 seconds.
TEST(PtyRun, CtrlCStopsSleepAndAnEndlessYes) {
    // Ctrl+C once the child shows that it runs.
    const struct {
        const char* command;
        size_t shown;
    } cases[] = {{"echo go; exec sleep 100", 2}, {"yes", 10000}};
    for (const auto& c : cases) {
        CTestPeer peer;
        bool sent = false;
        peer.onOutput = [&](CTestPeer& p) {
            if (!sent && p.output.size() >= c.shown) {
                sent = true;
                p.Type("\x03");
            }
        };
        const auto start = std::chrono::steady_clock::now();
        const TPtyOutcome out = RunCommand(c.command, peer);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(sent);
        EXPECT_NE(out.result, 0) << c.command;
        EXPECT_LT(took, std::chrono::seconds(20)) << c.command;
    }
}

// waitpid(-1, WNOHANG) returning -1 with ECHILD means this process has no children left at all.
// The marker is then polled for up to 20 seconds to prove the program really ran.
TEST(Detached, StartsAndLeavesNoZombie) {
    char dir[] = "/tmp/ox-detached-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string marker = std::string(dir) + "/started";
    const CChildSpec spec("echo visible; touch " + marker, ProcessEnvironment(), {}, "");
    ASSERT_EQ(StartDetached(spec), 0);
    // No child of ours is left: the intermediate was waited for and the
    // program itself belongs to init.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (access(marker.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(access(marker.c_str(), F_OK), 0);
    unlink(marker.c_str());
    rmdir(dir);
}

// The fake ldd prints a vdso line for any file and a libX11 line only when the path contains
// "gui". IsX11Program's second argument names the ldd to run; a missing one gives false. The
// checks against real programs run only where /usr/bin/ldd (and xdotool) exist.
TEST(X11Test, ALineWithLibX11MakesAnX11Program) {
    char dir[] = "/tmp/ox-ldd-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fake = std::string(dir) + "/ldd";
    std::ofstream(fake)
        << "#!/bin/sh\n"
           "echo \"\tlinux-vdso.so.1 (0x0)\"\n"
           "case \"$1\" in *gui*) echo \"\tlibX11.so.6 => /lib/libX11.so.6\";; esac\n";
    chmod(fake.c_str(), 0755);
    EXPECT_TRUE(IsX11Program("/usr/bin/gui-thing", fake));
    EXPECT_FALSE(IsX11Program("/usr/bin/text-thing", fake));
    EXPECT_FALSE(IsX11Program("/bin/ls", std::string(dir) + "/missing-ldd"));
    if (access("/usr/bin/ldd", X_OK) == 0) {
        EXPECT_FALSE(IsX11Program("/bin/ls"));
    }
    if (access("/usr/bin/ldd", X_OK) == 0 && access("/usr/bin/xdotool", X_OK) == 0) {
        EXPECT_TRUE(IsX11Program("/usr/bin/xdotool"));
    }
    unlink(fake.c_str());
    rmdir(dir);
}

} // namespace
