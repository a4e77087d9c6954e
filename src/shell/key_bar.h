// The function-key bar on the last screen line: ten labels, one set for
// each combination of Alt (1), Ctrl (2) and Shift (4), and the mapping of a
// mouse click on the bar to the function key its slot names. Each slot is
// columns / 10 cells wide; the last one takes what is left.
#pragma once

#include "console/console.h"

#include <array>

using TKeyBarLabels = std::array<const char*, 10>;

// Labels for a modifier state (only the low three bits count).
const TKeyBarLabels& KeyBarLabels(uint32_t state);

// Slot 0..9 under a column.
int KeyBarSlot(int column, int columns);
// The key a click on a slot names: the right button always the Alt set,
// otherwise by the modifiers held (Alt, then Shift, then Ctrl).
TKeyCode KeyBarKey(int slot, bool rightButton, uint32_t modifiers);

class CKeyBar {
public:
    explicit CKeyBar(CConsole& console) : m_console(console) {}
    // Draws the set for state on the last line (again only when it changed
    // or the screen was rebuilt, unless forced).
    void Draw(uint32_t state, bool force = false);
    void Invalidate() { m_drawnState = -1; }
    int Line() const { return m_console.Lines() - 1; }
    bool Shown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    // Pairing of press and release on the bar: a press remembers its key, a
    // release dispatches it when it names the same key. Returns the key to
    // dispatch, or 0.
    TKeyCode Mouse(const TMouseRecord& mouse);
    // A mouse event off the bar: a release there ends the press.
    void MouseElsewhere(const TMouseRecord& mouse);

private:
    CConsole& m_console;
    int m_drawnState = -1;
    bool m_shown = true;
    TKeyCode m_pressed = 0;
};
