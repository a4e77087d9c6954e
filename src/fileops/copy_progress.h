// The progress record of one copy or move command. The engine writes it (the
// bytes done, the names of the file at hand, "(i of n)") and pauses its clock
// around every question; the progress window reads it from its own thread
// and draws from it. Byte counters are atomics; the texts are guarded by
// the record's mutex, which the window also holds while it draws, so a
// paused record is never drawn over a question box.
// Time spent while paused (questions, error boxes) is not part of the
// elapsed time, so rates and estimates describe copying only.
#pragma once

#include "foundation/westring.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// Seconds from an arbitrary origin; tests give a clock of their own.
using TSecondsClock = std::function<double()>;
TSecondsClock SteadySeconds();

struct TProgressTexts {
    Westring verb; // "Copying" or "Moving"
    Westring source;
    Westring destination;
    int index = 1;
    int count = 1;
};

class TCopyProgress {
public:
    explicit TCopyProgress(TSecondsClock clock = SteadySeconds());

    void SetTotal(uint64_t total) { m_total.store(total, std::memory_order_relaxed); }
    uint64_t Total() const { return m_total.load(std::memory_order_relaxed); }
    void AddDone(uint64_t bytes) {
        m_done.fetch_add(bytes, std::memory_order_relaxed);
        m_changed.store(true, std::memory_order_relaxed);
    }
    uint64_t Done() const { return m_done.load(std::memory_order_relaxed); }

    // The file at hand (names as the user should read them).
    void BeginFile(const char* verb, const std::string& source, const std::string& destination,
                   int index, int count);
    TProgressTexts Texts() const;
    // True once after each change (the window redraws only then).
    bool TakeChanged() { return m_changed.exchange(false, std::memory_order_relaxed); }

    // The clock: started with the command, paused while the user is asked.
    // Pauses nest; the elapsed time excludes every paused stretch.
    void StartClock();
    void Pause();
    void Resume();
    bool Paused() const;
    double Elapsed() const;

    // Held by the window while it draws; Pause takes it, so once Pause has
    // returned nothing draws until Resume.
    std::mutex& DrawMutex() const { return m_mutex; }
    // For the window, with DrawMutex held.
    bool PausedLocked() const { return m_pauseDepth > 0; }
    const TProgressTexts& TextsLocked() const { return m_texts; }
    double ElapsedLocked() const;

private:
    TSecondsClock m_clock;
    std::atomic<uint64_t> m_done{0};
    std::atomic<uint64_t> m_total{0};
    std::atomic<bool> m_changed{true};
    mutable std::mutex m_mutex;
    TProgressTexts m_texts;
    double m_start = 0;
    double m_paused = 0;
    double m_pauseStart = 0;
    int m_pauseDepth = 0;
};

// Pauses the clock (and with it the window) for the life of the object.
class CProgressPause {
public:
    explicit CProgressPause(TCopyProgress* progress) : m_progress(progress) {
        if (m_progress) m_progress->Pause();
    }
    ~CProgressPause() {
        if (m_progress) m_progress->Resume();
    }
    CProgressPause(const CProgressPause&) = delete;
    CProgressPause& operator=(const CProgressPause&) = delete;

private:
    TCopyProgress* m_progress;
};

// "%d:%02d" below an hour, "%d:%02d:%02d" from an hour.
std::string FormatDuration(double seconds);
// A rate right-aligned in 7 columns; divided by 1024 with "K", or by
// 1048576 with "M", when it does not fit.
std::string FormatRate(double bytesPerSecond);
// "Time: ...  BPS: ...  ETA: ..." or blank when nothing is done yet.
std::string ProgressStatusLine(double elapsed, uint64_t done, uint64_t total);
// Filled cells of a bar `width` wide.
int ProgressBarLength(uint64_t done, uint64_t total, int width);
