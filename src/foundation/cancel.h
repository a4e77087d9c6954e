// What a long operation asks between its steps: has the user asked it to
// stop? Engines (scans, copies, searches, archivers) take an ICancelCheck
// rather than looking at keys themselves, so they run in tests without a
// console; the console's CCancelGuard (console/cancel_guard.h) is the real
// one. Asking costs a look at the key queue: ask every few hundred items,
// not for every byte.
#pragma once

class ICancelCheck {
public:
    virtual ~ICancelCheck() = default;
    // True once the user asked to stop; stays true from then on.
    [[nodiscard]] virtual bool Cancelled() = 0;
};

// Never asks to stop.
ICancelCheck& NeverCancel();

// Answers "go on" to the first `allowed` questions and "stop" to every later
// one: for tests of what an engine leaves behind when it is stopped part way.
class CCancelAfter : public ICancelCheck {
public:
    explicit CCancelAfter(int allowed) : m_allowed(allowed) {}
    bool Cancelled() override { return ++m_asked > m_allowed; }
    int Asked() const { return m_asked; }

private:
    int m_allowed;
    int m_asked = 0;
};
