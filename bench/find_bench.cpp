// File find as the dialog runs it: the walk on its worker thread, results
// passed to the store in batches and taken by the "dialog" (this thread)
// every 100 ms. Prints the number of results and the elapsed seconds.
// Usage: find_bench DIRECTORY EXPRESSION [TEXT [case]]
#include "find/find_worker.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: find_bench DIRECTORY EXPRESSION [TEXT [case]]\n");
        return 2;
    }
    TFindRequest request;
    request.start = Westring(argv[1]);
    request.expression = Westring(argv[2]);
    if (argc > 3) {
        const Westring text(argv[3]);
        for (int i = 0; i < text.Length(); ++i)
            request.text.push_back(static_cast<char32_t>(text.At(i)));
    }
    request.caseSensitive = argc > 4 && std::strcmp(argv[4], "case") == 0;
    CFilter filter;
    if (!filter.Compile(request.expression.Text())) {
        std::fprintf(stderr, "bad expression\n");
        return 2;
    }
    FFEntryStore store;
    CFindWorker worker;
    const auto start = std::chrono::steady_clock::now();
    auto lastTake = start;
    worker.Start(request, filter, store);
    while (worker.Running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = std::chrono::steady_clock::now();
        if (now - lastTake >= std::chrono::milliseconds(100)) {
            store.TakeNew();
            lastTake = now;
        }
    }
    store.TakeNew();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%zu %.4f\n", store.Count(), took.count());
    return 0;
}
