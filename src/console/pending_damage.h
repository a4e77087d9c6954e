// What the painter still has to do, collected from the application thread and
// consumed by the GTK thread: per line, the span of cells to render again, and
// the pixel scrolls to perform first. A scroll moves the recorded spans along
// with the pixels it moves (keeping the old ones too), so cells that were
// stale before the scroll are still rendered after it. Not thread-safe by
// itself; the front-end guards it with a mutex.
//
// CollectRepaint takes the damage and the cells of every damaged line while
// holding the console lock once, so one repaint never mixes two states of
// the screen (a line drawn before a change beside one drawn after it).
#pragma once

#include "console/cell.h"
#include "console/console.h"

#include <mutex>
#include <vector>

struct TScrollOp {
    TCellRect rect;
    int count = 0; // > 0 up, < 0 down
};

struct TLineSpan {
    int begin = 0; // first dirty column
    int end = 0;   // one past the last; begin == end: clean
};

class CPendingDamage {
public:
    void SetSize(int columns, int lines); // also marks everything dirty
    void Add(const TCellRect& rect);
    void AddAll();
    void AddScroll(const TCellRect& rect, int count);
    bool Empty() const { return !m_any && m_scrolls.empty(); }

    struct TWork {
        std::vector<TScrollOp> scrolls;
        std::vector<TLineSpan> lines; // one per screen line
    };
    // Everything recorded so far; the object is empty afterwards.
    TWork Take();

    int Columns() const { return m_columns; }
    int Lines() const { return m_lines; }

private:
    int m_columns = 0;
    int m_lines = 0;
    bool m_any = false;
    std::vector<TLineSpan> m_spans;
    std::vector<TScrollOp> m_scrolls;
};

struct TRepaint {
    std::vector<TScrollOp> scrolls;                 // first, in order
    std::vector<CConsole::TDrawSnapshot> snapshots; // one per damaged line span
};

// Locks ConsoleMutex() and then damageMutex (the order the console's own
// Invalidate calls take them), takes the damage and copies the cells it
// names. Spans that no longer fit the console (it changed size) are left out.
TRepaint CollectRepaint(const CConsole& console, CPendingDamage& damage, std::mutex& damageMutex);
