// Progress displays. ProgressIndicator is a dialog element: a bar of U+2588
// (done) and U+2591 (to do) cells bound to a fraction the caller owns.
// ProgressIndicatorThread runs a worker that stays silent for a quiet
// period (one second) and then calls Update every refresh period (250 ms)
// until stopped; FileReadProgress and DirReadProgress are its two forms.
// Derived classes start the worker at the end of their constructor and stop
// it first thing in their destructor, so Update never runs on a half-built
// or half-destroyed object. The operation only updates its counters.
#pragma once

#include "dialogs/dialog.h"
#include "dialogs/dialog_element.h"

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

// A set-once flag that a waiter can wait on with a time-out.
class CStopSignal {
public:
    void Set();
    // True as soon as the flag is set; false when the time ran out first.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_set = false;
};

struct TProgressTiming {
    std::chrono::milliseconds quiet{1000};
    std::chrono::milliseconds refresh{250};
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

    TProgressTiming m_timing;
    std::unique_ptr<Dialog> m_dialog;
    std::atomic<bool> m_shown{false};
    CStopSignal m_stop;
    std::thread m_worker;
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
    // request is armed, so the Break key can stop the read.
    [[nodiscard]] bool Report(int64_t files);
    std::function<bool(int64_t)> Hook() {
        return [this](int64_t files) { return Report(files); };
    }

private:
    std::atomic<int64_t> m_files{0};
    int m_phase = 0;
    bool m_armedBreak = false; // we armed it, so we disarm it
};
