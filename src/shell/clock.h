// The clock at the top-right corner: "%2d%c%02d" in 24-hour mode, else
// "%2d%c%02d%c" with the hour 1..12 and 'a' or 'p'. The separator is ':' on
// even seconds and a space on odd ones, so it blinks once a second.
#pragma once

#include "console/console.h"

#include <string>

std::string ClockText(int hour, int minute, int second, bool twentyFour);

class CClock {
public:
    explicit CClock(CConsole& console) : m_console(console) {}
    // Writes the current local time when the clock option is on.
    void Tick();
    // Width of the clock for the current mode.
    static int Width(bool twentyFour) { return twentyFour ? 5 : 6; }

private:
    CConsole& m_console;
};
