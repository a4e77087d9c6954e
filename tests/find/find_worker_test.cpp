// The walk on its own thread: every result reaches the store, and a new
// search replaces a running one.
#include "find/find_worker.h"

#include "find_fixture.h"

#include <chrono>
#include <thread>

namespace {

// Polls Running every 2 ms for at most 20 seconds, so a worker that never finishes fails the test
// instead of hanging it.
bool WaitUntilDone(const CFindWorker& worker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (worker.Running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class FindWorkerTest : public ::testing::Test {
protected:
    // f % 3 is zero for f = 0, 3, 6, 9 and 12, so each of the 20 directories gets five .log and
    // ten .txt files: 100 .log and 200 .txt in all.
    void SetUp() override {
        for (int d = 0; d < 20; ++d) {
            const std::string dir = "d" + std::to_string(d);
            m_tree.Dir(dir);
            for (int f = 0; f < 15; ++f)
                m_tree.File(dir + "/f" + std::to_string(f) + (f % 3 ? ".txt" : ".log"), "text");
        }
    }
    TFindRequest Request(const wchar_t* expression, CFilter& filter) const {
        TFindRequest r;
        r.start = Westring(m_tree.Root().c_str());
        r.expression = expression;
        EXPECT_TRUE(filter.Compile(expression));
        return r;
    }
    find_test::TTree m_tree;
};

TEST_F(FindWorkerTest, EveryResultReachesTheStore) {
    FFEntryStore store;
    CFindWorker worker;
    CFilter filter;
    const TFindRequest r = Request(L"*.txt", filter);
    worker.Start(r, filter, store);
    ASSERT_TRUE(WaitUntilDone(worker));
    EXPECT_TRUE(worker.Completed());
    EXPECT_EQ(store.TakeNew(), 200u);
    EXPECT_EQ(store.Count(), 200u);
    // The 20 subdirectories plus the start directory itself make 21.
    EXPECT_EQ(worker.Stats().directories, 21);
}

// The test expects no result of the "*" search to arrive after Stop, so emptying the store here
// must leave only the 100 .log results.
TEST_F(FindWorkerTest, ANewSearchReplacesTheRunningOne) {
    FFEntryStore store;
    CFindWorker worker;
    CFilter all;
    worker.Start(Request(L"*", all), all, store);
    CFilter logs;
    const TFindRequest r = Request(L"*.log", logs);
    worker.Stop();
    store.Clear();
    worker.Start(r, logs, store);
    ASSERT_TRUE(WaitUntilDone(worker));
    // TakeNew comes before Count in both tests; the first shows it returning the 200 new items
    // that Count then reports.
    store.TakeNew();
    EXPECT_EQ(store.Count(), 100u);
    for (size_t i = 0; i < store.Count(); ++i)
        EXPECT_TRUE(store.At(i).DiskPath().ends_with(".log")) << store.At(i).DiskPath();
}

} // namespace
