// CFindWorker: one file find running on a thread of its own. Results go
// into the store in small batches (at the end of each directory, or every
// kBatch results), so the walk takes the store's lock rarely and the
// dialog sees results while the search runs. Stop (and the destructor)
// cancel the walk and wait for the thread.
#pragma once

#include "find/ff_entry_store.h"
#include "find/find_request.h"
#include "find/find_walk.h"
#include "panels/filter.h"

#include <atomic>
#include <functional>
#include <thread>

// For tests: runs on the walk's thread before each walk (a test can hold a
// search "running" until it is cancelled). Empty: none.
using TWalkStartHook = std::function<void(const std::atomic<bool>& cancel)>;
void SetWalkStartHook(TWalkStartHook hook);

class CFindWorker {
public:
    static constexpr size_t kBatch = 64;

    CFindWorker() = default;
    ~CFindWorker() { Stop(); }
    CFindWorker(const CFindWorker&) = delete;
    CFindWorker& operator=(const CFindWorker&) = delete;

    // Starts a walk (stopping one that runs); results go to `store`, which
    // must outlive the walk.
    void Start(const TFindRequest& request, const CFilter& filter, FFEntryStore& store);
    // Cancels the walk and waits for its end.
    void Stop();
    // Asks the walk to stop without waiting.
    void Cancel() { m_cancel = true; }
    bool Running() const { return m_started && !m_done.load(); }
    // The last walk reached its end without being cancelled.
    bool Completed() const { return m_done.load() && m_completed.load(); }
    // Valid once the walk is done.
    const TWalkStats& Stats() const { return m_stats; }

private:
    TFindRequest m_request;
    CFilter m_filter;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_completed{false};
    bool m_started = false;
    TWalkStats m_stats;
};
