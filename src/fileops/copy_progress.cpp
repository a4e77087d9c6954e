/*
 * Keeps the shared progress record of a copy or move and turns its numbers into display text. The
 * engine calls BeginFile and the byte counters, and the drawing side reads Texts or the Locked
 * accessors; the texts and all clock fields sit behind one mutex. Each update raises m_changed, so
 * a reader redraws only after TakeChanged reports a change. StartClock must run before Elapsed
 * means anything, and Pause and Resume nest through a depth counter whose paused stretches are
 * subtracted from the elapsed time.
 */
#include "fileops/copy_progress.h"

#include <chrono>
#include <cmath>
#include <cstdio>

// Built on steady_clock, so changes to the wall clock never move it; the origin is arbitrary, so
// only differences between readings matter.
TSecondsClock SteadySeconds() {
    return [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

TCopyProgress::TCopyProgress(TSecondsClock clock) : m_clock(std::move(clock)) {}

void TCopyProgress::BeginFile(const char* verb, const std::string& source,
                              const std::string& destination, int index, int count) {
    // Both names are converted before the lock is taken, which keeps the locked section short; the
    // conversion results are discarded.
    Westring src, dst;
    (void)src.FromUtf8(source.c_str(), static_cast<int>(source.size()));
    (void)dst.FromUtf8(destination.c_str(), static_cast<int>(destination.size()));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.verb = Westring(verb);
    m_texts.source = std::move(src);
    m_texts.destination = std::move(dst);
    m_texts.index = index;
    m_texts.count = count;
    // The flag is raised while the lock is still held, so a reader that sees it and then calls
    // Texts gets the new names.
    m_changed.store(true, std::memory_order_relaxed);
}

TProgressTexts TCopyProgress::Texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_texts;
}

void TCopyProgress::StartClock() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_start = m_clock();
    m_paused = 0;
    // The depth is reset here, so a pause left open from an earlier run is dropped.
    m_pauseDepth = 0;
}

void TCopyProgress::Pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the outermost Pause records its start: Pause at 10, Pause at 12, Resume at 13 and
    // Resume at 15 add 15 − 10 = 5 seconds to m_paused.
    if (m_pauseDepth++ == 0) m_pauseStart = m_clock();
}

void TCopyProgress::Resume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A Resume without a matching Pause is ignored, so the depth never goes below zero.
    if (m_pauseDepth == 0) return;
    if (--m_pauseDepth == 0) m_paused += m_clock() - m_pauseStart;
    // Raised on every Resume, inner ones too, so the window redraws after a question closes.
    m_changed.store(true, std::memory_order_relaxed);
}

bool TCopyProgress::Paused() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pauseDepth > 0;
}

double TCopyProgress::Elapsed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return ElapsedLocked();
}

double TCopyProgress::ElapsedLocked() const {
    // While paused, time stands still at m_pauseStart: start 100, paused 5, now 130 gives 25
    // seconds.
    const double now = m_pauseDepth > 0 ? m_pauseStart : m_clock();
    const double elapsed = now - m_start - m_paused;
    return elapsed > 0 ? elapsed : 0;
}

std::string FormatDuration(double seconds) {
    // Fractions are truncated and negatives count as 0: 3725.9 s gives "1:02:05", and 59.9 s gives
    // "0:59".
    const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[48];
    if (total < 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    return text;
}

std::string FormatRate(double bytesPerSecond) {
    char text[64];
    const double rate = bytesPerSecond > 0 ? bytesPerSecond : 0;
    std::snprintf(text, sizeof text, "%7.0f", rate);
    // Example: 12345678 B/s prints as 8 characters, so it becomes floor(12056.3) = " 12056K".
    if (std::string(text).size() > 7)
        std::snprintf(text, sizeof text, "%6.0fK", std::floor(rate / 1024));
    if (std::string(text).size() > 7)
        std::snprintf(text, sizeof text, "%6.0fM", std::floor(rate / 1048576));
    return text;
}

std::string ProgressStatusLine(double elapsed, uint64_t done, uint64_t total) {
    // Nothing done, or a zero, negative or NaN elapsed time, gives an empty line, which also
    // avoids dividing by zero.
    if (done == 0 || !(elapsed > 0)) return std::string();
    const double bps = static_cast<double>(done) / elapsed;
    // When done runs past total, nothing is left and the ETA shows 0:00.
    const double left = done < total ? static_cast<double>(total - done) : 0.0;
    // Seconds per byte times bytes left: 10 s for 1,000,000 of 4,000,000 bytes gives 30 s.
    const double eta = elapsed / static_cast<double>(done) * left;
    return "Time: " + FormatDuration(elapsed) + "  BPS: " + FormatRate(bps) +
           "  ETA: " + FormatDuration(eta);
}

int ProgressBarLength(uint64_t done, uint64_t total, int width) {
    if (width <= 0 || total == 0) return 0;
    // At or beyond total the bar is full. Otherwise, for example, 50 of 200 in 40 cells gives 10.
    if (done >= total) return width;
    // done * width can overflow 64 bits for huge totals: scale in long double.
    const long double filled =
        static_cast<long double>(done) * width / static_cast<long double>(total);
    // Clamped to width, in case the long double product rounds up to the full width.
    return filled >= width ? width : static_cast<int>(filled);
}
