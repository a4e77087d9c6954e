// The screen-test kit: a headless console installed as the program's console
// for the lifetime of a THeadlessScreen, with helpers to queue keys and mouse
// events and to read rows back as UTF-8 text or as hex attribute strings.
// When the code under test asks GetKey for a key and none is queued, the kit
// throws TKeysExhausted (with the screen in its message) so the test fails
// at once instead of hanging. Time is virtual: the front-end's clock is the
// program's monotonic and wall clock while the screen lives, a GetKey with a
// time-out lets its time pass at once, and actions scheduled with After run
// when the clock gets there.
#pragma once

#include "console/console.h"
#include "console/headless_frontend.h"
#include "foundation/clock.h"
#include "key_script.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct TKeysExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Virtual time ran past the screen's limit (an hour unless set): the code
// under test waits with time-outs for something that never comes.
struct TVirtualTimeExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class THeadlessScreen {
public:
    explicit THeadlessScreen(int columns = 80, int lines = 25);
    ~THeadlessScreen();
    THeadlessScreen(const THeadlessScreen&) = delete;
    THeadlessScreen& operator=(const THeadlessScreen&) = delete;

    CConsole& Console() { return *m_console; }
    CHeadlessFrontend& Frontend() { return *m_frontend; }

    // Queue the keys of a script (key_script.h); an invalid script fails the
    // test (ADD_FAILURE) and queues nothing.
    void Keys(std::string_view script);
    void Key(TKeyCode code, uint32_t modifiers = 0, char32_t character = 0);
    // A left or right (button 1 / 2) click at a cell: press and release.
    void Click(int column, int line, int button = 1);
    // Runs `action` (or queues the keys of `script`) once `delay` of virtual
    // time has passed from now.
    void After(std::chrono::milliseconds delay, std::function<void()> action);
    void KeysAfter(std::chrono::milliseconds delay, std::string_view script);
    // The virtual clock; Elapsed() is the time passed since the screen was made.
    CVirtualClock& Clock() { return m_frontend->Clock(); }
    void SetTimeLimit(std::chrono::milliseconds limit);
    void PushEvent(const CConsole::TEvent& e) { m_console->Events().Push(e); }
    // Events still queued (keys the code under test did not read).
    size_t PendingEvents() const { return m_console->Events().Size(); }

    // Row text in UTF-8, exactly one character per cell.
    std::string Row(int line) const;
    // Part of a row.
    std::string Text(int column, int line, int width) const;
    // Row text without trailing spaces.
    std::string RowTrimmed(int line) const;
    // Attributes of a row (or part of it) as two lower-case hex digits per cell.
    std::string Attrs(int line, int column = 0, int width = -1) const;
    uint8_t AttrAt(int column, int line) const { return m_console->CellAt(column, line).attr; }
    // The whole screen, one row per line, for failure messages.
    std::string Dump() const;
    // First occurrence of text on screen; false when absent.
    bool Find(std::string_view text, int* column = nullptr, int* line = nullptr) const;

private:
    CHeadlessFrontend* m_frontend = nullptr;
    std::unique_ptr<CConsole> m_console;
    CConsole* m_previous = nullptr;
    std::unique_ptr<TClockOverride> m_clocks;
};
