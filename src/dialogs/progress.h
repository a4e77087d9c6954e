// Progress displays. ProgressIndicator is a dialog element: a bar of U+2588
// (done) and U+2591 (to do) cells bound to a fraction the caller owns.
// ProgressIndicatorThread runs a worker that stays silent for a quiet
// period (one second) and then calls Update every refresh period (250 ms)
// until stopped; FileReadProgress and DirReadProgress are its two forms.
// Derived classes start the worker at the end of their constructor and stop
// it first thing in their destructor, so Update never runs on a half-built
// or half-destroyed object. The operation only updates its counters.
// An operation that asks a question while its progress runs pauses it
// (auto pause = progress.Pause();): the window goes away and its clock
// stops until the pause ends, so the quiet period and Elapsed() count only
// the time the operation really worked.
#pragma once

#include "console/cancel_guard.h"
#include "dialogs/dialog.h"
#include "dialogs/dialog_element.h"
#include "foundation/clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class ProgressIndicator : public DialogElement {
public:
    ProgressIndicator(Dialog& dialog, int x, int y, int width, const float* fraction);
    ElementType Type() const override { return ElementType::ProgressIndicator; }
    void Draw() override;
    bool Focusable() const override { return false; }

private:
    int m_width;
    const float* m_fraction;
};

struct TProgressTiming {
    std::chrono::milliseconds quiet{1000};
    std::chrono::milliseconds refresh{250};
    // What Elapsed() reads (null: the system's steady clock; the worker
    // always waits in real time).
    const IMonotonicClock* clock = nullptr;
};

class ProgressIndicatorThread {
public:
    virtual ~ProgressIndicatorThread();
    ProgressIndicatorThread(const ProgressIndicatorThread&) = delete;
    ProgressIndicatorThread& operator=(const ProgressIndicatorThread&) = delete;

    // Refresh the display (creating it on the first call). Runs on the worker.
    virtual void Update() = 0;
    // Whether the progress dialog has been shown.
    bool Shown() const { return m_shown; }

    // While a CPause lives the window is hidden (the screen under it
    // restored) and the clock stands still; pauses nest. Application thread.
    class CPause {
    public:
        explicit CPause(ProgressIndicatorThread& progress) : m_progress(progress) {
            m_progress.BeginPause();
        }
        ~CPause() { m_progress.EndPause(); }
        CPause(const CPause&) = delete;
        CPause& operator=(const CPause&) = delete;

    private:
        ProgressIndicatorThread& m_progress;
    };
    [[nodiscard]] CPause Pause() { return CPause(*this); }
    void BeginPause();
    void EndPause();
    bool Paused() const;

    // How long the operation has run, pauses left out.
    std::chrono::nanoseconds Elapsed() const;
    // Whether the quiet period is over (the window may be up).
    bool QuietPeriodOver() const { return Elapsed() >= m_timing.quiet; }

protected:
    explicit ProgressIndicatorThread(TProgressTiming timing);
    void Start();
    // Stop and join the worker, then remove the dialog. Safe to call twice.
    void Stop();
    // Create the dialog (once); returns it.
    Dialog& MakeDialog(int width, int height);
    Dialog* ProgressDialog() const { return m_dialog.get(); }

private:
    void Work();
    std::chrono::nanoseconds ElapsedLocked() const;
    // Waits until stopped, woken or the time is up; with m_mutex held.
    void WaitLocked(std::unique_lock<std::mutex>& lock, std::chrono::nanoseconds limit);

    TProgressTiming m_timing;
    const IMonotonicClock& m_clock;
    std::unique_ptr<Dialog> m_dialog;
    std::atomic<bool> m_shown{false};
    std::thread m_worker;

    mutable std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_updating = false; // the worker is inside Update()
    bool m_resumed = false;  // a pause ended: redraw at once
    int m_pauses = 0;
    IMonotonicClock::TimePoint m_runningSince;
    std::chrono::nanoseconds m_ranBefore{0}; // running time before the last pause
};

class FileReadProgress : public ProgressIndicatorThread {
public:
    FileReadProgress(const std::atomic<uint64_t>& done, const std::atomic<uint64_t>& total,
                     std::u32string title, TProgressTiming timing = {});
    ~FileReadProgress() override;
    void Update() override;

private:
    const std::atomic<uint64_t>& m_done;
    const std::atomic<uint64_t>& m_total;
    float m_fraction = 0.0f;
    std::u32string m_title;
};

class DirReadProgress : public ProgressIndicatorThread {
public:
    explicit DirReadProgress(TProgressTiming timing = {});
    ~DirReadProgress() override;
    void Update() override;

    // The directory reader's hook: files counted so far; true to cancel
    // (Esc pressed or a break requested). While the object lives the break
    // request is armed (a CCancelGuard), so the Break key can stop the read.
    [[nodiscard]] bool Report(int64_t files);
    std::function<bool(int64_t)> Hook() {
        return [this](int64_t files) { return Report(files); };
    }

private:
    std::atomic<int64_t> m_files{0};
    int m_phase = 0;
    CCancelGuard m_cancel;
};
