/*
 * Arms the shared break request for the guard's lifetime and answers the cancellation check,
 * testing Break before Esc; once either is seen, the answer stays true.
 */
#include "console/cancel_guard.h"

CCancelGuard::CCancelGuard(CConsole& console) : CCancelGuard(console, nullptr) {}

CCancelGuard::CCancelGuard(CConsole& console, std::function<bool()> lookForEscape)
    : m_console(console), m_lookForEscape(std::move(lookForEscape)) {
    BreakState idle = BreakState::Idle;
    // Only a guard that finds the request idle arms it, so nested guards leave it alone.
    m_armed = BreakRequest().compare_exchange_strong(idle, BreakState::Armed);
}

CCancelGuard::~CCancelGuard() {
    // Armed or requested, the request ends with the operation that armed it.
    if (m_armed) BreakRequest().store(BreakState::Idle);
}

bool CCancelGuard::Cancelled() {
    if (m_cancelled) return true;
    if (BreakRequest().load() == BreakState::Requested) return m_cancelled = true;
    if (m_lookForEscape && !m_lookForEscape()) return false;
    return m_cancelled = m_console.IsEscapePending();
}
