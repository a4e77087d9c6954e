// Compares the contents of two files as directory compare does (blocks of
// 256 KiB from each) and prints the result and the elapsed seconds.
#include "panels/content_compare.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contents_bench FILE1 FILE2\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int result = CompareFileContents(argv[1], argv[2], {});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%d %.4f\n", result, took.count());
    return result < 0 ? 1 : 0;
}
