// Reads a directory into entries (lstat per name, one block per entry) the
// way a panel does, and prints the entry count and the elapsed seconds.
#include "panels/dir_search.h"

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dirread_bench DIRECTORY\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<EntryPtr> entries;
    CDirSearch search;
    int rc = search.Start(Westring(argv[1]).WithTrailingSlash() + L"*", kSearchPanel);
    for (; rc == 0; rc = search.Next())
        entries.push_back(search.TakeResult());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (rc != kNoMoreNames) {
        std::fprintf(stderr, "read error %d\n", rc);
        return 1;
    }
    std::printf("%zu %.4f\n", entries.size(), took.count());
    return 0;
}
