// A front-end without a window, for tests and display-less runs. It keeps a
// log of every request the core made (invalidated rectangles, scrolls,
// titles, beeps, clipboard) so tests can see what would have been redrawn.
// Font metrics are fixed (8 x 16 pixels per cell); no input ever arrives
// except what tests push, so CanDeliverEvents() is false.
//
// Time: the front-end has a virtual clock. A GetKey that would wait lets the
// time pass on that clock at once instead of sleeping, running the actions
// scheduled with At/After as their time comes (they may queue keys, write a
// file a viewer follows, ...). A wait without limit goes on while actions
// are scheduled, then is starvation. A limit on the virtual time keeps a
// loop that waits for nothing from running for ever.
#pragma once

#include "console/frontend.h"
#include "foundation/clock.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CHeadlessFrontend : public IConsoleFrontend {
public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;

    TFontMetrics Resize(int columns, int lines, const std::string& fontFamily,
                        int fontSize) override;
    void Invalidate(const TCellRect& rect) override;
    void Scroll(const TCellRect& rect, int count) override;
    void SetTitle(const std::string& utf8Title) override;
    void SetIcon(const std::string& fileName) override;
    void SetIconList(const std::vector<std::string>& fileNames) override;
    void Beep() override;
    void SetClipboard(const std::string& utf8) override;
    std::string GetClipboard() override;
    bool CanDeliverEvents() const override { return false; }
    uint32_t PassTime(uint32_t ms) override;
    bool TimeCanBringInput() const override;

    // The virtual clock (starts at a fixed date, moves only by PassTime).
    CVirtualClock& Clock() { return m_clock; }
    // Runs `action` when the virtual clock reaches `when` (time since the
    // front-end was made), or `delay` from now.
    void At(std::chrono::milliseconds when, std::function<void()> action);
    void After(std::chrono::milliseconds delay, std::function<void()> action);
    // Calls `exceeded` (which should throw) when time would pass beyond
    // `limit` since the front-end was made.
    void SetTimeLimit(std::chrono::milliseconds limit, std::function<void()> exceeded);

    struct TScrollRequest {
        TCellRect rect;
        int count = 0;
    };

    // The log; Take* empties it.
    std::vector<TCellRect> TakeInvalidations();
    std::vector<TScrollRequest> TakeScrolls();
    std::string Title() const;
    std::vector<std::string> Icons() const;
    int Beeps() const;
    std::string Clipboard() const;
    void SetClipboardText(const std::string& utf8); // what a paste will get
    int Columns() const;
    int Lines() const;
    int Resizes() const;

private:
    CVirtualClock m_clock;
    std::multimap<std::chrono::nanoseconds, std::function<void()>> m_scheduled;
    std::chrono::nanoseconds m_limit = std::chrono::nanoseconds::max();
    std::function<void()> m_limitExceeded;

    mutable std::mutex m_mutex;
    std::vector<TCellRect> m_invalidations;
    std::vector<TScrollRequest> m_scrolls;
    std::string m_title;
    std::vector<std::string> m_icons;
    int m_beeps = 0;
    std::string m_clipboard;
    int m_columns = 0;
    int m_lines = 0;
    int m_resizes = 0;
};
