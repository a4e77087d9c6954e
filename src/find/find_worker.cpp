/*
 * Runs each search's WalkTree on a thread of its own and feeds the store through a batching sink;
 * Start copies the request and filter into the worker, so the thread never reads the caller's
 * objects.
 */
#include "find/find_worker.h"

#include <mutex>
#include <vector>

namespace {

std::mutex g_hookLock;
TWalkStartHook g_walkStartHook;

TWalkStartHook WalkStartHook() {
    std::lock_guard<std::mutex> lock(g_hookLock);
    return g_walkStartHook;
}

class CBatchSink : public IFoundSink {
public:
    explicit CBatchSink(FFEntryStore& store) : m_store(store) {}
    // Flushing here hands on what is left when a cancelled walk ends in the middle of a directory.
    ~CBatchSink() override { Flush(); }
    void Found(TFoundItem item) override {
        m_batch.push_back(std::move(item));
        if (m_batch.size() >= CFindWorker::kBatch) Flush();
    }
    void DirectoryDone() override { Flush(); }

private:
    void Flush() {
        if (!m_batch.empty()) m_store.Add(m_batch);
    }
    FFEntryStore& m_store;
    std::vector<TFoundItem> m_batch;
};

} // namespace

void SetWalkStartHook(TWalkStartHook hook) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_walkStartHook = std::move(hook);
}

void CFindWorker::Start(const TFindRequest& request, const CFilter& filter, FFEntryStore& store) {
    Stop();
    m_request = request;
    m_filter = filter;
    m_stats = TWalkStats{};
    m_cancel = false;
    m_done = false;
    m_completed = false;
    m_started = true;
    m_thread = std::thread([this, &store, hook = WalkStartHook()] {
        if (hook) hook(m_cancel);
        bool completed;
        {
            CBatchSink sink(store);
            completed = WalkTree(m_request, m_filter, sink, m_cancel, &m_stats);
        }
        m_completed = completed;
        m_done = true;
    });
}

void CFindWorker::Stop() {
    m_cancel = true;
    if (m_thread.joinable()) m_thread.join();
}
