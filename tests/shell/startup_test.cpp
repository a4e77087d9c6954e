// Start-up and shut-down without a window: the program run on the headless
// front-end, where a key request with nothing queued ends the start screen.
#include "console/console.h"
#include "console/headless_frontend.h"
#include "shell/start_screen.h"
#include "shell/startup.h"

#include "test_support.h"
#include <fstream>

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace ox {
namespace {

// What the program asked of its front-end, kept after the console is gone.
struct TSeen {
    int columns = 0;
    int lines = 0;
    std::string family;
    int started = 0;
    int stopped = 0;
};

// Records the size and font family requested on each Resize, then leaves the real work to the
// headless front-end.
class CRecordingFrontend : public CHeadlessFrontend {
public:
    // The handle owns the front-end and it is destroyed with the console; the shared TSeen stays
    // alive for the assertions.
    explicit CRecordingFrontend(std::shared_ptr<TSeen> seen) : m_seen(std::move(seen)) {}
    TFontMetrics Resize(int columns, int lines, const std::string& family, int size) override {
        m_seen->columns = columns;
        m_seen->lines = lines;
        // A request with no family keeps the last one named.
        if (!family.empty()) m_seen->family = family;
        return CHeadlessFrontend::Resize(columns, lines, family, size);
    }

private:
    std::shared_ptr<TSeen> m_seen;
};

class StartupTest : public ::testing::Test {
protected:
    // Each run gets a fresh recording front-end from the factory. attach and stop count their
    // calls. The lambdas capture this, so they must not outlive the fixture.
    int Run(const std::vector<std::string>& args) {
        return RunProgram(args, "ox", [this] {
            TFrontendHandle h;
            h.frontend = std::make_unique<CRecordingFrontend>(m_seen);
            h.attach = [this](CConsole*) { ++m_seen->started; };
            h.stop = [this] { ++m_seen->stopped; };
            return h;
        });
    }
    TPrivateHome m_home;
    const std::string m_dir = m_home.Path();
    std::shared_ptr<TSeen> m_seen = std::make_shared<TSeen>();
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CorrectedScreenSizeTest, Cases) {
    struct Case {
        TScreenSize in, out;
    };
    // Fewer than 80 columns become 80. A wider screen also goes back to 80 when it has fewer than
    // 25 lines (20, 24), but 100x30 stands.
    const Case cases[] = {
        {{60, 25}, {80, 25}},   {{79, 40}, {80, 40}}, {{100, 20}, {80, 20}},
        {{100, 30}, {100, 30}}, {{80, 25}, {80, 25}}, {{132, 24}, {80, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.columns) + "x" + std::to_string(c.in.lines));
        EXPECT_EQ(CorrectedScreenSize(c.in), c.out);
    }
}

// Argument errors print to standard output and return 1 before any front-end is attached.
TEST_F(StartupTest, CommandLineErrorsPrintAndNeverStartTheWindow) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"-Q"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kUsageText) + "\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"-e"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No file specified\n");
    EXPECT_EQ(m_seen->started, 0);
}

// A run with no arguments attaches and stops once, leaves no console behind, and asks for 80x25.
TEST_F(StartupTest, RunsAndStopsTheFrontEndOnce) {
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(m_seen->started, 1);
    EXPECT_EQ(m_seen->stopped, 1);
    EXPECT_EQ(GetConsole(), nullptr);
    EXPECT_EQ(m_seen->columns, 80);
    EXPECT_EQ(m_seen->lines, 25);
}

TEST_F(StartupTest, ConfiguredSizeAndTooFewColumns) {
    struct Case {
        const char* general;
        int columns, lines;
    };
    const Case cases[] = {
        {"Columns=100\nLines=30\n", 100, 30},
        {"Columns=60\nLines=30\n", 80, 30},
        {"FontFamily=DejaVu Sans\n", 80, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.general);
        const std::string ini = m_dir + "/my.ini";
        // A lone argument names the configuration file. Records are cleared before each run, so
        // every case sees only its own requests.
        std::ofstream(ini) << "[General Options]\n" << c.general;
        *m_seen = {};
        EXPECT_EQ(Run({ini}), 0);
        EXPECT_EQ(m_seen->columns, c.columns);
        EXPECT_EQ(m_seen->lines, c.lines);
    }
    EXPECT_EQ(m_seen->family, "DejaVu Sans");
}

TEST_F(StartupTest, CdScriptNamesTheStartDirectory) {
    const std::string script = m_dir + "/cd.cmd";
    // "\\X" names a script file to write. It ends up holding a ":" line and a quoted cd to the -l
    // directory, with CRLF line endings.
    EXPECT_EQ(Run({"\\X", script, "-l", m_dir}), 0);
    EXPECT_EQ(ReadFile(script), ":\r\ncd \"" + m_dir + "\"\r\n");
}

TEST(StartScreenTest, ShowsTitleAndMessagesAndQuitsOnF10) {
    CConsole console(std::make_unique<CHeadlessFrontend>());
    console.Events().Push({CConsole::kEventKey, 'a', 0, 0, 0, 0});
    console.Events().Push({CConsole::kEventKey, static_cast<int32_t>(Key::F10), 0, 0, 0, 0});
    console.Events().Push({CConsole::kEventKey, 'b', 0, 0, 0, 0});
    RunStartScreen(console, {"Bad directive in ox.ini, line 3"});
    // Keys are taken up to F10 and no further, so 'b' stays in the queue.
    EXPECT_EQ(console.KeysReturned(), 2u); // stopped at F10, 'b' left queued
    std::u32string screen;
    // The cells of the whole screen are gathered into one string so that text can be searched
    // anywhere on it.
    for (const TCell& c : console.ReadCells(0, 0, console.Columns(), console.Lines()))
        screen += c.ch;
    EXPECT_NE(screen.find(U"Oxnav/L V2.50-dev"), std::u32string::npos);
    EXPECT_NE(screen.find(U"F10"), std::u32string::npos);
    EXPECT_NE(screen.find(U"Bad directive in ox.ini, line 3"), std::u32string::npos);
}

TEST(SharedFileTest, BesideTheProgramFirst) {
    TTempDir temp;
    const std::string dir = temp.Path();
    temp.Write("icons/ox.png", "");
    // The shared file is looked for in the program's own directory. A file that is not there gives
    // an empty string.
    EXPECT_EQ(FindSharedFile(dir + "/ox", "icons/ox.png"), dir + "/icons/ox.png");
    EXPECT_EQ(FindSharedFile(dir + "/ox", "icons/none.png"), "");
}

} // namespace
} // namespace ox
