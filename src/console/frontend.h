// The interface between the console core and whatever shows it (the GTK
// window, the headless recorder of the tests). The core calls these from the
// application thread; a front-end delivers input by calling the CConsole
// "front-end entry points" (HandleKey, HandleCommit, HandleButton, ...) or by
// pushing CConsole::TEvent records into CConsole::Events().
//
// Threading contract: every operation except Resize and GetClipboard must
// return without waiting for the front-end's own thread, because the core may
// call it while holding ConsoleMutex() and the front-end's draw code takes that
// mutex to read cells (CConsole::SnapshotForDraw). Resize and GetClipboard may
// wait for an answer; the core never holds the mutex when calling them.
#pragma once

#include "console/cell.h"

#include <cstdint>
#include <string>
#include <vector>

struct TFontMetrics {
    int cellWidth = 0;
    int cellHeight = 0;
};

class IConsoleFrontend {
public:
    virtual ~IConsoleFrontend() = default;

    // Load the font (empty family / size 0 = keep the current one), measure the
    // cell from glyph "A" and size the window to columns x lines cells.
    virtual TFontMetrics Resize(int columns, int lines, const std::string& fontFamily,
                                int fontSize) = 0;
    // These cells (or the cursor on them) changed: render them again from
    // CConsole::SnapshotForDraw. Rectangles are already clipped to the screen.
    virtual void Invalidate(const TCellRect& rect) = 0;
    // The cell buffer content of rect moved by count lines (count > 0: up,
    // count < 0: down); the front-end may move its pixels the same way. The
    // vacated lines are reported through Invalidate right after.
    virtual void Scroll(const TCellRect& rect, int count) = 0;
    virtual void SetTitle(const std::string& utf8Title) = 0;
    virtual void SetIcon(const std::string& fileName) = 0;
    virtual void SetIconList(const std::vector<std::string>& fileNames) = 0;
    virtual void Beep() = 0;
    // Put UTF-8 text on the CLIPBOARD selection.
    virtual void SetClipboard(const std::string& utf8) = 0;
    // Blocking read of the CLIPBOARD text as UTF-8 (empty when there is none).
    virtual std::string GetClipboard() = 0;
    // False when no input can ever arrive except what is already queued
    // (headless); GetKey then does not wait without limit.
    virtual bool CanDeliverEvents() const = 0;

    // Asked only of a front-end that cannot deliver events, when GetKey finds
    // the queue empty: let up to `ms` milliseconds pass on the front-end's
    // own clock instead of sleeping, running what is scheduled for that time,
    // and return how many passed. It may stop early, right after running
    // something that may have queued input. The default lets the time pass
    // at once: nothing could arrive anyway.
    virtual uint32_t PassTime(uint32_t ms) { return ms; }
    // Whether letting time pass can still bring input (something is
    // scheduled); when not, a wait without limit is starvation.
    virtual bool TimeCanBringInput() const { return false; }
};
