// CScrollBackViewer: pages through the command output that scrolled off the
// screen. The lines of the current screen above the command line and the
// key bar are appended to the console's scroll-back store for the time the
// viewer runs, so the list ends with what the screen shows; the whole store
// fills the screen and Up, Down, PgUp, PgDn, Home, End and the wheel move
// through it; Esc, Enter, F10 or q close it and the screen comes back.
#pragma once

#include "console/console.h"

class CScrollBackViewer {
public:
    explicit CScrollBackViewer(CConsole& console) : m_console(console) {}
    void Run();

    // The first line shown for a store of `count` lines on `rows` rows after
    // a key; the end keeps the last line on the last row.
    static int Move(int top, int count, int rows, TKeyCode key, int wheel = 0);

private:
    void Draw(int top);

    CConsole& m_console;
};
