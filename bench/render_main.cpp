// Render benchmark: the real GTK console window at 132 x 50 cells. Measures
// full repaints with mixed attributes, one-cell changes and one-line scrolls,
// each until the GTK thread has rendered the change into the window image and
// the X server has caught up (CGtkFrontend::Flush). Prints one line per figure.
#include "console/console.h"
#include "console/gtk/gtk_frontend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, int count) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / count;
}

// Every cell differs from the previous frame; attributes change every few
// cells so a line holds many runs.
void PaintFrame(CConsole& console, int frame) {
    const int columns = console.Columns(), lines = console.Lines();
    std::vector<TCell> cells(static_cast<size_t>(columns) * lines);
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < columns; ++c) {
            TCell& cell = cells[static_cast<size_t>(l) * columns + c];
            const int k = c + l + frame;
            cell.ch = (k % 9 == 0) ? U' ' : static_cast<char32_t>(U'!' + k % 90);
            cell.attr = static_cast<uint8_t>(((c / 7 + frame) % 16) | (((l + c / 13) % 8) << 4));
        }
    }
    console.WriteCells(0, 0, columns, lines, cells.data());
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 100;
    std::string error;
    std::unique_ptr<CGtkFrontend> gtk = CGtkFrontend::Start(error);
    if (!gtk) {
        std::fprintf(stderr, "render: %s\n", error.c_str());
        return 1;
    }
    CGtkFrontend* frontend = gtk.get();
    {
        CConsole console(std::move(gtk));
        frontend->Attach(&console);
        if (!console.SetSize(132, 50)) return 1;
        PaintFrame(console, 0);
        frontend->Flush();

        Clock::time_point start = Clock::now();
        for (int f = 1; f <= frames; ++f) {
            PaintFrame(console, f);
            frontend->Flush();
        }
        const double full = MsSince(start, frames);
        std::printf("full repaint 132x50, mixed attributes: %.2f ms/frame (%.0f frames/s)\n", full,
                    1000.0 / full);

        const int changes = frames * 10;
        start = Clock::now();
        for (int i = 0; i < changes; ++i) {
            const TCell cell{static_cast<char32_t>(U'A' + i % 26), static_cast<uint8_t>(0x1E)};
            console.WriteCells(60, 25, 1, 1, &cell);
            frontend->Flush();
        }
        std::printf("one-cell change: %.3f ms\n", MsSince(start, changes));

        start = Clock::now();
        for (int i = 0; i < frames; ++i) {
            console.ScrollUp(0, 0, 132, 50, 1, 0x07);
            frontend->Flush();
        }
        std::printf("full-screen scroll by one line: %.3f ms\n", MsSince(start, frames));
        frontend->Stop();
    }
    return 0;
}
