// Times what the user waits for in a large directory, on a headless console
// of 80 x 25 cells: "enter DIRECTORY" reads it, sorts it by name and draws
// the first screen of the panel; "pgdn DIRECTORY" then presses PgDn until the
// cursor reaches the last entry (again from the top until some thousand keys
// are timed), redrawing after each key as the main loop does. Prints the entry count, the key count
// and the seconds taken.
#include "console/console.h"
#include "console/headless_frontend.h"
#include "shell/config.h"
#include "shell/file_panel.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "enter") != 0 && std::strcmp(argv[1], "pgdn") != 0)) {
        std::fprintf(stderr, "usage: panel_bench enter|pgdn DIRECTORY\n");
        return 2;
    }
    ResetConfiguration();
    CConsole console(std::make_unique<CHeadlessFrontend>(), 80, 25);
    SetConsole(&console);
    CFilePanel panel(console, PanelSide::Left);
    panel.View().SetPlace(0, 0, 40, 23);
    panel.View().SetActive(true);

    const auto start = Clock::now();
    console.BeginUpdate();
    const bool entered = panel.ChangeDirectory(Westring(argv[2]));
    panel.View().Draw();
    console.EndUpdate();
    const double enterSeconds = Seconds(start);
    if (!entered) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        SetConsole(nullptr);
        return 1;
    }
    const int count = panel.Model().Count();
    if (std::strcmp(argv[1], "enter") == 0) {
        std::printf("%d %.4f\n", count, enterSeconds);
        SetConsole(nullptr);
        return 0;
    }

    // Small directories are paged through several times, so every size
    // times about as many keys and the per-key costs compare fairly.
    constexpr int kMinimumKeys = 5000;
    int keys = 0;
    double pageSeconds = 0;
    while (keys < kMinimumKeys) {
        (void)panel.View().HandleKey(Key::Home, 0);
        panel.View().Update();
        const auto paging = Clock::now();
        while (panel.Model().Cursor() < count - 1) {
            console.BeginUpdate();
            (void)panel.View().HandleKey(Key::PgDn, 0);
            panel.View().Update();
            console.EndUpdate();
            ++keys;
        }
        pageSeconds += Seconds(paging);
        if (count <= 1) break;
    }
    std::printf("%d %d %.6f\n", count, keys, pageSeconds);
    SetConsole(nullptr);
    return 0;
}
