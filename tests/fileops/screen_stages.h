// Screen tests of interactive commands: every time the code under test
// waits for a key, the screen is kept and the next stage's keys are queued;
// when the stages run out the wait throws TKeysExhausted with the screen.
#pragma once

#include "screen_kit.h"

#include <string>
#include <vector>

class CStages {
public:
    CStages(THeadlessScreen& screen, std::vector<std::string> keys)
        : m_screen(screen), m_keys(std::move(keys)) {
        screen.Console().SetStarvationHandler([this] {
            screens.push_back(m_screen.Dump());
            if (m_next >= m_keys.size())
                throw TKeysExhausted("no keys left for this wait; screen:\n" + screens.back());
            m_screen.Keys(m_keys[m_next++]);
        });
    }
    ~CStages() {
        m_screen.Console().SetStarvationHandler([] { throw TKeysExhausted("stages over"); });
    }
    CStages(const CStages&) = delete;
    CStages& operator=(const CStages&) = delete;

    // The screen at each wait, in order.
    std::vector<std::string> screens;
    bool Shows(size_t stage, const std::string& text) const {
        return stage < screens.size() && screens[stage].find(text) != std::string::npos;
    }
    size_t Used() const { return m_next; }

private:
    THeadlessScreen& m_screen;
    std::vector<std::string> m_keys;
    size_t m_next = 0;
};
