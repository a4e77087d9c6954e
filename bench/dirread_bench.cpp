// Reads a directory the way a panel does (directory search with lstat, one
// block per entry, the keep/drop rules, the sort by name) and prints the
// entry count and the elapsed seconds.
#include "panels/panel.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dirread_bench DIRECTORY\n");
        return 2;
    }
    CPanel panel;
    const auto start = std::chrono::steady_clock::now();
    const int rc = panel.Reread(Westring(argv[1]));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (rc != 0) {
        std::fprintf(stderr, "read error %d\n", rc);
        return 1;
    }
    std::printf("%d %.4f\n", panel.Count(), took.count());
    return 0;
}
