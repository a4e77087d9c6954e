// terminal_bench run COMMAND   -> seconds to run COMMAND on a pseudo-terminal
//                                 into the emulation and an 80 x 25 console
// terminal_bench screens N     -> bytes per second the emulation digests for
//                                 N full-screen updates like those of top
#include "console/console.h"
#include "exec/child_setup.h"
#include "exec/pty_run.h"
#include "exec/terminal_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class CNullFrontend : public IConsoleFrontend {
public:
    TFontMetrics Resize(int, int, const std::string&, int) override { return {8, 16}; }
    void Invalidate(const TCellRect&) override {}
    void Scroll(const TCellRect&, int) override {}
    void SetTitle(const std::string&) override {}
    void SetIcon(const std::string&) override {}
    void SetIconList(const std::vector<std::string>&) override {}
    void Beep() override {}
    void SetClipboard(const std::string&) override {}
    std::string GetClipboard() override { return {}; }
    bool CanDeliverEvents() const override { return false; }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A screen the way top draws one: home, a header, then every row addressed
// with colours, numbers and an erase to the end of the line.
std::string TopLikeScreen(int frame) {
    std::string s =
        "\x1b[H\x1b[1mtop - 12:00:00 up 1 day, load average: 0.10, 0.20, 0.30\x1b[m\x1b[K\r\n";
    char row[160];
    for (int r = 1; r < 24; ++r) {
        std::snprintf(
            row, sizeof row,
            "\x1b[%d;1H\x1b[7m%5d\x1b[27m \x1b[38;5;%dmroot\x1b[39m  20   0 %7d %6d S %4.1f %4.1f "
            "\x1b[1m%-12s\x1b[m\x1b[K",
            r + 1, 1000 + r, 16 + (frame + r) % 200, 100000 + frame * 7 + r, 5000 + r,
            (frame % 100) / 10.0, r / 10.0, "process");
        s += row;
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: terminal_bench run COMMAND | screens N\n");
        return 2;
    }
    CConsole console(std::make_unique<CNullFrontend>(), 80, 25);
    if (std::strcmp(argv[1], "run") == 0) {
        const CChildSpec spec(argv[2], ProcessEnvironment(), {}, "");
        const auto start = std::chrono::steady_clock::now();
        TPtyOutcome outcome;
        {
            CTerminalSession session(console, nullptr);
            outcome = RunOnPty(spec, 80, 25, session);
        }
        std::printf("%.3f %d\n", Seconds(start), outcome.result);
        return 0;
    }
    const int frames = std::atoi(argv[2]);
    std::string stream;
    for (int f = 0; f < frames; ++f)
        stream += TopLikeScreen(f);
    CTerminalSession session(console, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Fed in pieces of the size a pseudo-terminal read gives.
    for (size_t at = 0; at < stream.size(); at += 4095)
        session.Output(std::string_view(stream).substr(at, 4095));
    const double took = Seconds(start);
    std::printf("%zu %.3f\n", stream.size(), took);
    return 0;
}
