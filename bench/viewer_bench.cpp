// Times what the user waits for in the viewer, on a headless console of
// 80 x 25 cells. Times are processor time (user and system) of the process,
// so that other work on the machine does not blur them.
//   screens FILE N [unwrap]: N times each of opening the file with its first
//     screen, End, PgUp after End and going to the middle (Goto Offset to
//     half the size), each with its screen drawn; prints the four totals in
//     seconds and the peak memory in KiB.
//   search FILE TEXT [nocase]: one forward search from the start; prints the
//     seconds and the hit position (-1 when absent).
#include "console/console.h"
#include "console/headless_frontend.h"
#include "foundation/options.h"
#include "viewer/text_search.h"
#include "viewer/view_file.h"
#include "viewer/viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <time.h>

namespace {

// Processor seconds used by the process so far.
double Cpu() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long PeakKiB() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Screens(const char* file, int n, bool unwrap) {
    Options().ViewerWrap = !unwrap;
    double open = 0, end = 0, pgup = 0, middle = 0;
    for (int i = 0; i < n; ++i) {
        // A new console each time: its request log must not pile up.
        CConsole console(std::make_unique<CHeadlessFrontend>(), 80, 25);
        SetConsole(&console);
        double t = Cpu();
        CViewer viewer(console);
        if (viewer.Open(Westring(file)) != 0) {
            std::fprintf(stderr, "cannot open %s\n", file);
            return 1;
        }
        open += Cpu() - t;
        t = Cpu();
        viewer.GoEnd();
        viewer.Draw();
        end += Cpu() - t;
        t = Cpu();
        viewer.PageUp();
        viewer.Draw();
        pgup += Cpu() - t;
        t = Cpu();
        viewer.GotoOffset(viewer.FileSize() / 2);
        viewer.Draw();
        middle += Cpu() - t;
        SetConsole(nullptr);
    }
    std::printf("%.6f %.6f %.6f %.6f %ld\n", open, end, pgup, middle, PeakKiB());
    return 0;
}

int Search(const char* file, const char* text, bool nocase) {
    CViewFile source;
    if (source.Open(Westring(file)) != 0) {
        std::fprintf(stderr, "cannot open %s\n", file);
        return 1;
    }
    TSearchOptions options;
    options.caseSensitive = !nocase;
    CTextSearch search;
    std::u32string needle;
    for (const char* p = text; *p; ++p)
        needle.push_back(static_cast<unsigned char>(*p));
    if (!search.Prepare(needle, TTextEncoding{TextFormat::Utf8, 0, false}, options)) return 1;
    const double t = Cpu();
    const TSearchHit hit = search.Find(source, 0);
    std::printf("%.6f %lld %ld\n", Cpu() - t, static_cast<long long>(hit.position), PeakKiB());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "screens") == 0)
        return Screens(argv[2], std::atoi(argv[3]),
                       argc > 4 && std::strcmp(argv[4], "unwrap") == 0);
    if (argc >= 4 && std::strcmp(argv[1], "search") == 0)
        return Search(argv[2], argv[3], argc > 4 && std::strcmp(argv[4], "nocase") == 0);
    std::fprintf(stderr,
                 "usage: viewer_bench screens FILE N [unwrap] | search FILE TEXT [nocase]\n");
    return 2;
}
