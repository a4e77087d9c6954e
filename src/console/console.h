// CConsole: the character-cell screen of the program. It owns the cell
// buffer (columns x lines cells, row-major), the cursor, the default
// attribute, update deferral with its dirty rectangle, mouse text selection,
// the input event queue and GetKey. It never touches a toolkit: everything
// visible goes through an IConsoleFrontend, which repaints from
// SnapshotForDraw. Cells are written by the application thread; every access
// to the buffer and the dirty rectangle holds ConsoleMutex().
#pragma once

#include "console/cell.h"
#include "console/frontend.h"
#include "console/key_codes.h"
#include "console/key_table.h"
#include "console/scrollback.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one lock around the cell buffer, cursor and dirty region (recursive).
std::recursive_mutex& ConsoleMutex();

// Mouse record filled by GetKey when it returns Key::Mouse.
enum MouseAction : int32_t {
    kMouseLeftPress = 0,
    kMouseRightPress = 1, // also a right double click
    kMouseLeftDrag = 2,
    kMouseRightDrag = 3,
    kMouseLeftDoubleClick = 4,
    kMouseLeftRelease = 5,
    kMouseRightRelease = 6,
    kMouseWheel = 7,
};
struct TMouseRecord {
    int32_t action = 0;
    int32_t column = 0;
    int32_t line = 0;
    uint32_t modifiers = 0;
    int16_t wheel = 0; // +1 up, -1 down
    char32_t character = 0;
};

// Where teletype output and keys go while a child program owns the screen.
class ITerminalSession {
public:
    virtual ~ITerminalSession() = default;
    virtual void WriteText(std::string_view utf8) = 0;
    virtual void Key(TKeyCode code, uint32_t modifiers) = 0;
    virtual void Character(char32_t ch) = 0;
};

// Break request of long operations.
enum class BreakState : uint32_t { Idle = 0, Armed = 1, Requested = 2 };

inline constexpr uint32_t kWaitForever = ~0u;

class CConsole {
public:
    enum EventType : int32_t {
        kEventKey = 0,
        kEventPress = 1,
        kEventRelease = 2,
        kEventMotion = 3,
        kEventDoubleClick = 4,
        kEventWheel = 5,
        kEventNotify = 6,
    };
    struct TEvent {
        int32_t type = kEventKey;
        int32_t code = 0; // key code; button 1/2/3; wheel +1/-1
        int32_t modifiers = 0;
        int32_t column = 0;
        int32_t line = 0;
        int32_t character = 0;
    };

    // Arrival-ordered events from front-end threads to the application thread.
    class CEventQueue {
    public:
        void Push(const TEvent& event);
        // Take the first event; wait at most timeoutMs (0 = do not wait,
        // kWaitForever = no limit). Nothing on time-out.
        std::optional<TEvent> Pop(uint32_t timeoutMs);
        bool Empty() const;
        size_t Size() const;

    private:
        // Wait for the set flag; false on time-out. Clears nothing.
        bool WaitSignal(uint32_t timeoutMs);

        mutable std::recursive_timed_mutex m_mutex;
        std::deque<TEvent> m_events;
        std::mutex m_signalMutex;
        std::condition_variable m_signal;
        bool m_signalSet = false;
    };

    struct TDrawSnapshot {
        TCellRect rect;           // clipped request
        std::vector<TCell> cells; // rect.width * rect.height, selection shown inverse
        int cursorColumn = 0;
        int cursorLine = 0;
        int cursorSize = 0; // percent of the cell height, 0 = not drawn now
        int columns = 0;
        int lines = 0;
    };

    explicit CConsole(std::unique_ptr<IConsoleFrontend> frontend, int columns = 80, int lines = 25);
    ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    IConsoleFrontend& Frontend() { return *m_frontend; }

    // --- cells -----------------------------------------------------------
    // Replace the buffer (all spaces, attribute 7) and resize the window.
    // Returns false for a size below 1 x 1 (nothing changes then).
    [[nodiscard]] bool SetSize(int columns, int lines, const std::string& fontFamily = {},
                               int fontSize = 0);
    void WriteCells(int column, int line, int width, int height, const TCell* cells);
    // A copy of the rectangle; cells outside the screen read as a space, attr 7.
    std::vector<TCell> ReadCells(int column, int line, int width, int height) const;
    void WriteCellString(int column, int line, const TCell* cells);
    void WriteString(int column, int line, std::u32string_view text, uint8_t attr);
    void WriteString(int column, int line, std::wstring_view text, uint8_t attr);
    // 8-bit text in the console code page (default 850).
    void WriteString8(int column, int line, std::string_view text, uint8_t attr);
    void WriteRepeated(int column, int line, int count, TCell cell);
    void SetAttributes(int column, int line, int count, uint8_t attr);
    void FillRect(int column, int line, int width, int height, uint8_t attr);
    void Clear();
    void ScrollUp(int column, int line, int width, int height, int count, uint8_t fillAttr);
    void ScrollDown(int column, int line, int width, int height, int count, uint8_t fillAttr);
    TCell CellAt(int column, int line) const;

    // --- cursor ----------------------------------------------------------
    void SetCursorPos(int column, int line);
    void GetCursorPos(int& column, int& line) const;
    int CursorSize() const;
    void SetCursorSize(int percent);
    void GetSize(int& columns, int& lines) const;
    int Columns() const;
    int Lines() const;
    TFontMetrics CellMetrics() const;
    std::string FontFamily() const;
    int FontSize() const;

    uint8_t DefaultAttr() const;
    void SetDefaultAttr(uint8_t attr);
    int CodePage() const { return m_codePage; }
    void SetCodePage(int codePage) { m_codePage = codePage; }

    // --- drawing ---------------------------------------------------------
    void BeginUpdate();
    void EndUpdate();
    int UpdateDepth() const;
    // Dirty rectangle collected while deferred (empty when none).
    TCellRect DirtyRect() const;
    TDrawSnapshot SnapshotForDraw(const TCellRect& rect) const;
    // Blink timer tick (every 100 ms): true when the cursor cell must be
    // repainted now (phase 0 or 5), then the phase advances.
    bool BlinkTick();
    void RestartBlink();
    bool CursorShownByBlink() const;

    // --- other output ----------------------------------------------------
    void TeletypeWrite(std::string_view utf8);
    void SetTitle(std::u32string_view title);
    void SetTitle(std::wstring_view title);
    const std::u32string& Title() const { return m_title; }
    void SetRemoteHost(std::string_view host); // empty = local
    void SetIcon(const std::string& fileName);
    void SetIconList(const std::vector<std::string>& fileNames);
    void Beep();
    void CopyToClipboard(std::u32string_view text);
    void CopyToClipboard8(std::string_view text); // console code page
    std::u32string PasteFromClipboard();

    // --- mouse selection -------------------------------------------------
    void SetSelectableArea(int column, int line, int width, int height);
    bool SelectionActive() const;
    TCellRect SelectionRect() const; // valid while active
    // Text of the selection: each line's cells; "\n" after every line when
    // more than one line is selected.
    std::u32string SelectionText() const;

    // --- input -----------------------------------------------------------
    CEventQueue& Events() { return m_events; }
    // Key code or 0 (nothing within timeoutMs; timeoutMs < 0 waits for input).
    TKeyCode GetKey(TMouseRecord* mouse = nullptr, int timeoutMs = -1);
    bool IsEscapePending();
    bool IsKeyPending() const;
    uint32_t LastSeenModifiers() const { return m_seenModifiers; }
    // Called once a second while GetKey waits, and before each wait (the clock).
    void SetIdleHook(std::function<void()> hook) { m_idleHook = std::move(hook); }
    // Called by GetKey when it would wait without limit but the front-end can
    // deliver no events (headless) and letting its time pass can bring none
    // either. The handler may queue events; if it returns with the queue
    // still empty, GetKey returns 0. A wait with a time-out never gets here:
    // on such a front-end its time passes on the front-end's clock.
    void SetStarvationHandler(std::function<void()> handler) {
        m_starvationHandler = std::move(handler);
    }
    // Key codes GetKey has returned, and whether it is blocked waiting now.
    uint64_t KeysReturned() const { return m_keysReturned; }
    bool WaitingForKey() const { return m_waitingForKey; }

    // Child program that owns keys and teletype output (null = none). Once
    // this returns with null, no other thread is inside the old session.
    void SetTerminalSession(ITerminalSession* session) {
        std::lock_guard lock(m_terminalMutex);
        m_terminal = session;
    }
    ITerminalSession* TerminalSession() const { return m_terminal; }
    // Lines that scroll off the top of the screen (teletype output, the
    // terminal emulation) are kept here.
    CScrollback& Scrollback() { return m_scrollback; }
    const CScrollback& Scrollback() const { return m_scrollback; }

    // --- front-end entry points (any thread) ------------------------------
    void HandleKey(const TKeyInput& key); // queues, or hands to the IM if unhandled
    // Same, telling the front-end whether the key must go to the input method.
    [[nodiscard]] bool HandleKeyNeedsInputMethod(const TKeyInput& key);
    void HandleCommit(std::string_view utf8);
    enum class ButtonKind { Press, DoublePress, Release };
    // gdkButton 1 left, 3 right; pixel coordinates in the drawing area.
    void HandleButton(ButtonKind kind, int gdkButton, double x, double y, uint32_t gdkState);
    // buttonMask: 1 = left held, 2 = right held.
    void HandleMotion(double x, double y, uint32_t gdkState, int buttonMask);
    void HandleWheel(int direction, double x, double y, uint32_t gdkState);
    void HandleClose();
    void HandleMap();
    void HandleUnmap();

private:
    struct TSelection;
    void Invalidate(const TCellRect& rect);
    void InvalidateCursorCell();
    TCell* Row(int line) { return &m_cells[static_cast<size_t>(line) * m_columns]; }
    const TCell* Row(int line) const { return &m_cells[static_cast<size_t>(line) * m_columns]; }
    // Writes n mapped cells at (column, line), clipped; redraws the written span if changed.
    void WriteRun(int column, int line, const TCell* cells, int n);
    void ScrollRect(int column, int line, int width, int height, int count, uint8_t fillAttr);
    void PushEvent(const TEvent& e);
    void PushKeyEvent(TKeyCode code, uint32_t modifiers, char32_t character);
    bool SelectionPress(int column, int line);
    bool SelectionMotion(int column, int line);
    bool SelectionRelease();
    void NoteKeyReturned(TKeyCode code, uint32_t modifiers);
    // GetKey's wait on a front-end that cannot deliver events (headless).
    std::optional<TEvent> WaitWithoutFrontendInput(int timeoutMs);

    std::unique_ptr<IConsoleFrontend> m_frontend;
    int m_columns = 80;
    int m_lines = 25;
    int m_fontSize = 12;
    std::string m_fontFamily = "DejaVu Sans Mono";
    TFontMetrics m_metrics;
    int m_codePage = 850;
    int m_cursorSize = 15;
    int m_cursorColumn = 0;
    int m_cursorLine = 0;
    uint8_t m_defaultAttr = 7;
    std::atomic<int> m_blinkPhase{0};
    std::string m_remoteHost;
    std::u32string m_title;
    bool m_unmapped = false;
    CEventQueue m_events;
    std::vector<TCell> m_cells;
    std::atomic<ITerminalSession*> m_terminal{nullptr}; // read by the window thread
    std::mutex m_terminalMutex; // held while the window thread hands input to it
    int m_updateDepth = 0;
    TCellRect m_dirty;
    // Mouse selection, inclusive coordinates.
    int m_selLeft = 0, m_selTop = 0, m_selRight = -1, m_selBottom = -1; // selectable area
    bool m_selectionActive = false;
    bool m_selectionAnchored = false;
    int m_sLeft = 0, m_sTop = 0, m_sRight = 0, m_sBottom = 0;
    bool m_dragRightEdge = false;
    bool m_dragBottomEdge = false;

    std::atomic<uint32_t> m_seenModifiers{0};
    uint32_t m_reportedModifiers = 0;
    std::atomic<uint64_t> m_keysReturned{0};
    std::atomic<bool> m_waitingForKey{false};
    std::function<void()> m_idleHook;
    std::function<void()> m_starvationHandler;
    CScrollback m_scrollback;
};

// The break request shared by long operations and the Break key.
std::atomic<BreakState>& BreakRequest();

// The program's one console (null until installed).
CConsole* GetConsole();
// Install (or, with null, remove) the process-wide console.
void SetConsole(CConsole* console);
// The installed console; it must exist.
CConsole& Console();

// Mouse record of an event; false when the event gives none (third button,
// motion without left or right button, key and notify events).
[[nodiscard]] bool MouseRecordFromEvent(const CConsole::TEvent& e, TMouseRecord& out);
