#include "find/find_worker.h"

#include <vector>

namespace {

class CBatchSink : public IFoundSink {
public:
    explicit CBatchSink(FFEntryStore& store) : m_store(store) {}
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

void CFindWorker::Start(const TFindRequest& request, const CFilter& filter, FFEntryStore& store) {
    Stop();
    m_request = request;
    m_filter = filter;
    m_stats = TWalkStats{};
    m_cancel = false;
    m_done = false;
    m_completed = false;
    m_started = true;
    m_thread = std::thread([this, &store] {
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
