/*
 * A windowless front-end that records each display request in mutex-guarded fields for tests to
 * read back or drain, and fakes time on a virtual clock. Scheduled actions sit in a multimap keyed
 * by virtual time since creation, so actions due at the same time run in the order they were
 * added. PassTime is the only caller that moves the clock. Each call takes at most one scheduled
 * action and runs it after the lock is released. The time limit from SetTimeLimit is checked on
 * every PassTime before the clock moves.
 */
#include "console/headless_frontend.h"

#include <utility>

// Font family and size are ignored. The metrics are always the fixed cell size, and each call
// counts as one resize.
TFontMetrics CHeadlessFrontend::Resize(int columns, int lines, const std::string&, int) {
    std::lock_guard lock(m_mutex);
    m_columns = columns;
    m_lines = lines;
    ++m_resizes;
    return {kCellWidth, kCellHeight};
}

void CHeadlessFrontend::Invalidate(const TCellRect& rect) {
    std::lock_guard lock(m_mutex);
    m_invalidations.push_back(rect);
}

void CHeadlessFrontend::Scroll(const TCellRect& rect, int count) {
    std::lock_guard lock(m_mutex);
    m_scrolls.push_back({rect, count});
}

void CHeadlessFrontend::SetTitle(const std::string& utf8Title) {
    std::lock_guard lock(m_mutex);
    m_title = utf8Title;
}

void CHeadlessFrontend::SetIcon(const std::string& fileName) {
    std::lock_guard lock(m_mutex);
    // A single icon replaces the whole list with one entry.
    m_icons = {fileName};
}

void CHeadlessFrontend::SetIconList(const std::vector<std::string>& fileNames) {
    std::lock_guard lock(m_mutex);
    m_icons = fileNames;
}

void CHeadlessFrontend::Beep() {
    std::lock_guard lock(m_mutex);
    ++m_beeps;
}

void CHeadlessFrontend::SetClipboard(const std::string& utf8) {
    std::lock_guard lock(m_mutex);
    m_clipboard = utf8;
}

std::string CHeadlessFrontend::GetClipboard() {
    // Returns whatever SetClipboard or SetClipboardText stored last.
    return Clipboard();
}

std::vector<TCellRect> CHeadlessFrontend::TakeInvalidations() {
    std::lock_guard lock(m_mutex);
    // exchange hands back the log and leaves an empty vector, so each request is returned by only
    // one Take call.
    return std::exchange(m_invalidations, {});
}

std::vector<CHeadlessFrontend::TScrollRequest> CHeadlessFrontend::TakeScrolls() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_scrolls, {});
}

std::string CHeadlessFrontend::Title() const {
    std::lock_guard lock(m_mutex);
    return m_title;
}

std::vector<std::string> CHeadlessFrontend::Icons() const {
    std::lock_guard lock(m_mutex);
    return m_icons;
}

int CHeadlessFrontend::Beeps() const {
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

std::string CHeadlessFrontend::Clipboard() const {
    std::lock_guard lock(m_mutex);
    return m_clipboard;
}

void CHeadlessFrontend::SetClipboardText(const std::string& utf8) {
    SetClipboard(utf8);
}

int CHeadlessFrontend::Columns() const {
    std::lock_guard lock(m_mutex);
    return m_columns;
}

int CHeadlessFrontend::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int CHeadlessFrontend::Resizes() const {
    std::lock_guard lock(m_mutex);
    return m_resizes;
}

void CHeadlessFrontend::At(std::chrono::milliseconds when, std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    // `when` is absolute virtual time since creation, not relative to now.
    m_scheduled.emplace(std::chrono::nanoseconds(when), std::move(action));
}

void CHeadlessFrontend::After(std::chrono::milliseconds delay, std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    // Relative to the clock's current reading, so a later PassTime sees it at Elapsed()+delay.
    m_scheduled.emplace(m_clock.Elapsed() + delay, std::move(action));
}

void CHeadlessFrontend::SetTimeLimit(std::chrono::milliseconds limit,
                                     std::function<void()> exceeded) {
    std::lock_guard lock(m_mutex);
    m_limit = limit;
    m_limitExceeded = std::move(exceeded);
}

bool CHeadlessFrontend::TimeCanBringInput() const {
    std::lock_guard lock(m_mutex);
    // A waiting caller may keep passing time only while something is scheduled; with an empty map
    // a wait without limit can never end.
    return !m_scheduled.empty();
}

// Moves the clock by `ms`, or only as far as the earliest scheduled action when that is due
// sooner, and returns the milliseconds actually passed. Example: now 100 ms, ms=50, action at 120
// ms gives a step of 20 ms, runs the action, and returns 20.
uint32_t CHeadlessFrontend::PassTime(uint32_t ms) {
    std::function<void()> action;
    std::function<void()> exceeded;
    std::chrono::nanoseconds step(std::chrono::milliseconds{ms});
    {
        std::lock_guard lock(m_mutex);
        const std::chrono::nanoseconds now = m_clock.Elapsed();
        if (!m_scheduled.empty() && m_scheduled.begin()->first <= now + step) {
            auto first = m_scheduled.begin();
            // An action already overdue gives a step of zero, so the clock does not move and the
            // call returns 0.
            step = first->first > now ? first->first - now : std::chrono::nanoseconds::zero();
            action = std::move(first->second);
            m_scheduled.erase(first);
        }
        // The limit is compared with the time after the step, and `exceeded` runs before the clock
        // advances, so a throwing callback leaves the clock where it was.
        if (now + step > m_limit) exceeded = m_limitExceeded;
    }
    if (exceeded) exceeded();
    m_clock.Advance(step);
    // The action runs without the lock: it may schedule more, or queue keys.
    if (action) action();
    // Truncates to whole milliseconds, so a sub-millisecond step reports 0.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(step).count());
}
