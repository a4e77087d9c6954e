/*
 * Implements CConsole's event queue with two separate locks. m_mutex guards the deque of events.
 * m_signalMutex guards the m_signalSet flag and its condition variable. Push appends the event,
 * then raises the flag and wakes one waiter. Pop waits on the flag, clears it, and re-checks the
 * deque until an event is there or the time runs out.
 */
#include "console/console.h"

#include <chrono>

void CConsole::CEventQueue::Push(const TEvent& event) {
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }
    std::lock_guard lock(m_signalMutex);
    m_signalSet = true;
    // The flag is set under m_signalMutex, so a waiter cannot check it and then miss this notify.
    m_signal.notify_one();
}

bool CConsole::CEventQueue::Empty() const {
    std::lock_guard lock(m_mutex);
    return m_events.empty();
}

size_t CConsole::CEventQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

bool CConsole::CEventQueue::WaitSignal(uint32_t timeoutMs) {
    std::unique_lock lock(m_signalMutex);
    if (m_signalSet) return true;
    // A zero time-out only polls the flag.
    if (timeoutMs == 0) return false;
    if (timeoutMs == kWaitForever) {
        m_signal.wait(lock, [this] { return m_signalSet; });
        return true;
    }
    return m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return m_signalSet; });
}

std::optional<CConsole::TEvent> CConsole::CEventQueue::Pop(uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // The deadline is also computed for kWaitForever, but it is only read when there is a limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Empty()) {
        uint32_t wait = timeoutMs;
        if (timeoutMs != kWaitForever) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Several wake-ups never stretch the wait beyond the time-out.
            if (left.count() <= 0) return std::nullopt;
            wait = static_cast<uint32_t>(left.count());
        }
        if (!WaitSignal(wait)) return std::nullopt;
        std::lock_guard lock(m_signalMutex);
        // Clearing the flag after a wake-up makes the next wait block until a new Push; the loop
        // then re-checks the deque.
        m_signalSet = false;
    }
    std::lock_guard lock(m_mutex);
    // Another consumer may have taken the event between Empty() and this lock.
    if (m_events.empty()) return std::nullopt;
    TEvent e = m_events.front();
    m_events.pop_front();
    return e;
}
