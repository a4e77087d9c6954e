// The application side of input: GetKey turns queued events into key codes,
// reporting a change of the modifier keys before anything else.
#include "console/console.h"
#include "console/diagnostics.h"

void CConsole::NoteKeyReturned(TKeyCode code, uint32_t modifiers) {
    if (code == 0) return;
    ++m_keysReturned;
    LogKey(code, modifiers);
}

TKeyCode CConsole::GetKey(TMouseRecord* mouse, int timeoutMs) {
    const uint32_t seen = m_seenModifiers;
    if (seen != m_reportedModifiers) {
        m_reportedModifiers = seen;
        if (mouse != nullptr) mouse->modifiers = seen;
        NoteKeyReturned(Key::ModifierChange, seen);
        return Key::ModifierChange;
    }
    if (m_idleHook) m_idleHook();

    std::optional<TEvent> event;
    if (!m_frontend->CanDeliverEvents()) {
        event = WaitWithoutFrontendInput(timeoutMs);
    } else if (timeoutMs >= 0) {
        m_waitingForKey = true;
        event = m_events.Pop(static_cast<uint32_t>(timeoutMs));
        m_waitingForKey = false;
    } else {
        m_waitingForKey = true;
        while (!(event = m_events.Pop(1000))) {
            if (m_idleHook) m_idleHook();
        }
        m_waitingForKey = false;
    }
    if (!event) return 0;

    m_seenModifiers = static_cast<uint32_t>(event->modifiers);
    switch (event->type) {
    case kEventKey:
        if (mouse != nullptr) {
            mouse->modifiers = static_cast<uint32_t>(event->modifiers);
            mouse->character = static_cast<char32_t>(event->character);
        }
        m_reportedModifiers = static_cast<uint32_t>(event->modifiers);
        NoteKeyReturned(static_cast<TKeyCode>(event->code), m_reportedModifiers);
        return static_cast<TKeyCode>(event->code);
    case kEventNotify:
        NoteKeyReturned(Key::Notify, m_seenModifiers);
        return Key::Notify;
    case kEventPress:
    case kEventRelease:
    case kEventMotion:
    case kEventDoubleClick:
    case kEventWheel: {
        TMouseRecord record;
        if (!MouseRecordFromEvent(*event, record)) return 0;
        if (mouse != nullptr) *mouse = record;
        NoteKeyReturned(Key::Mouse, record.modifiers);
        return Key::Mouse;
    }
    }
    return 0; // an event type no producer makes
}

std::optional<CConsole::TEvent> CConsole::WaitWithoutFrontendInput(int timeoutMs) {
    std::optional<TEvent> event = m_events.Pop(0);
    // Lets `ms` pass on the front-end's clock, or less when an event comes.
    auto pass = [&](uint32_t ms) {
        while (!event && ms > 0) {
            const uint32_t passed = m_frontend->PassTime(ms);
            ms -= passed < ms ? passed : ms;
            event = m_events.Pop(0);
        }
        return ms == 0;
    };
    if (timeoutMs >= 0) {
        pass(static_cast<uint32_t>(timeoutMs));
        return event;
    }
    // Without limit: time goes by in slices of a second, as it would on
    // screen (the clock is refreshed after each), while something scheduled
    // can still bring input.
    while (!event && m_frontend->TimeCanBringInput()) {
        if (pass(1000) && !event && m_idleHook) m_idleHook();
    }
    // Nothing can ever arrive: ask the starvation handler instead of hanging.
    if (!event && m_starvationHandler) {
        m_starvationHandler();
        event = m_events.Pop(0);
    }
    return event;
}

bool CConsole::IsEscapePending() {
    const std::optional<TEvent> event = m_events.Pop(0);
    if (!event) return false;
    m_seenModifiers = static_cast<uint32_t>(event->modifiers);
    return event->type == kEventKey && event->code == static_cast<int32_t>(Key::Esc);
}

bool CConsole::IsKeyPending() const {
    return !m_events.Empty();
}
