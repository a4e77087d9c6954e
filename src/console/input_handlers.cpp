// Front-end entry points: raw toolkit input becomes event records in the
// queue (or goes to an attached terminal session). Called on the front-end's
// thread; they only touch the queue, the selection (under the console mutex)
// and plain flags.
#include "console/console.h"
#include "console/text_convert.h"

void CConsole::PushEvent(const TEvent& e) {
    // Every mouse, key and close input below ends up here; nothing else writes to the queue.
    m_events.Push(e);
}

void CConsole::PushKeyEvent(TKeyCode code, uint32_t modifiers, char32_t character) {
    TEvent e;
    e.type = kEventKey;
    e.code = static_cast<int32_t>(code);
    e.modifiers = static_cast<int32_t>(modifiers);
    e.character = static_cast<int32_t>(character);
    PushEvent(e);
}

// Returns true only when the key has no program code and should go to the input method; every
// other outcome is fully handled here.
bool CConsole::HandleKeyNeedsInputMethod(const TKeyInput& key) {
    const TKeyOutcome out = TranslateKeyEvent(key);
    switch (out.action) {
    case KeyAction::Ignore:
        return false;
    case KeyAction::Break: {
        BreakState armed = BreakState::Armed;
        // The swap succeeds only from Armed, so a Break press while not armed, or while a request
        // is already pending, changes nothing.
        BreakRequest().compare_exchange_strong(armed, BreakState::Requested);
        return false;
    }
    case KeyAction::Queue: {
        // Holding the terminal mutex keeps the session from being swapped out while the key is
        // routed.
        std::unique_lock lock(m_terminalMutex);
        if (ITerminalSession* terminal = m_terminal)
            terminal->Key(out.code, out.modifiers);
        else
            PushKeyEvent(out.code, out.modifiers, out.character);
        // Unlocked before RestartBlink, so the blink restart never runs under the terminal mutex.
        lock.unlock();
        RestartBlink();
        return false;
    }
    case KeyAction::ToInputMethod:
        return true;
    }
    return false;
}

void CConsole::HandleKey(const TKeyInput& key) {
    (void)HandleKeyNeedsInputMethod(key);
}

// Each code point becomes its own key event whose code is the code point and whose modifiers are
// 0. An attached terminal gets the characters instead, and the blink restarts once per character.
void CConsole::HandleCommit(std::string_view utf8) {
    for (char32_t ch : Utf8ToU32(utf8)) {
        {
            std::lock_guard lock(m_terminalMutex);
            if (ITerminalSession* terminal = m_terminal)
                terminal->Character(ch);
            else
                PushKeyEvent(static_cast<TKeyCode>(ch), 0, ch);
        }
        RestartBlink();
    }
}

namespace {
int CellOf(double pixels, int cellSize) {
    // A nonpositive cell size or a negative coordinate maps to cell 0. Otherwise the result
    // truncates, e.g. x=17.5 with cells 8 wide gives column 2.
    if (cellSize <= 0 || pixels < 0) return 0;
    return static_cast<int>(pixels / cellSize);
}

struct TCellPos {
    int column;
    int line;
};
// SetSize may change the metrics on the application thread at any moment.
TCellPos CellAtPixel(const CConsole& console, double x, double y) {
    // The metrics are copied once, so both coordinates use the same cell size even if SetSize
    // changes it in between.
    const TFontMetrics m = console.CellMetrics();
    return {CellOf(x, m.cellWidth), CellOf(y, m.cellHeight)};
}
} // namespace

void CConsole::HandleButton(ButtonKind kind, int gdkButton, double x, double y, uint32_t gdkState) {
    const auto [column, line] = CellAtPixel(*this, x, y);
    // The selection handles press and release first; when it consumes one, no mouse event is
    // queued.
    if (kind == ButtonKind::Press && SelectionPress(column, line)) return;
    if (kind == ButtonKind::Release && SelectionRelease()) return;
    // With a terminal attached, clicks not taken by the selection are dropped rather than queued.
    if (m_terminal != nullptr) return;
    TEvent e;
    e.type = kind == ButtonKind::Press         ? kEventPress
             : kind == ButtonKind::DoublePress ? kEventDoubleClick
                                               : kEventRelease;
    // GDK button 1 gives code 1, button 3 gives 2, and every other button (middle or extra) gives
    // 3.
    e.code = gdkButton == 1 ? 1 : gdkButton == 3 ? 2 : 3;
    e.modifiers = static_cast<int32_t>(ModifiersFromGdkState(gdkState));
    e.column = column;
    e.line = line;
    PushEvent(e);
}

void CConsole::HandleMotion(double x, double y, uint32_t gdkState, int buttonMask) {
    const auto [column, line] = CellAtPixel(*this, x, y);
    if (buttonMask != 0 && SelectionMotion(column, line)) return;
    if (m_terminal != nullptr) return;
    TEvent e;
    e.type = kEventMotion;
    // Bit 1 of the mask gives code 1, otherwise bit 2 gives code 2, else 0; with both held, code 1
    // wins.
    e.code = (buttonMask & 1) ? 1 : (buttonMask & 2) ? 2 : 0;
    e.modifiers = static_cast<int32_t>(ModifiersFromGdkState(gdkState));
    e.column = column;
    e.line = line;
    PushEvent(e);
}

void CConsole::HandleWheel(int direction, double x, double y, uint32_t gdkState) {
    if (direction == 0) return; // horizontal scrolling
    TEvent e;
    e.type = kEventWheel;
    // Any positive direction gives 1 and any negative gives -1; the magnitude is dropped.
    e.code = direction > 0 ? 1 : -1;
    e.modifiers = static_cast<int32_t>(ModifiersFromGdkState(gdkState));
    const TCellPos pos = CellAtPixel(*this, x, y);
    e.column = pos.column;
    e.line = pos.line;
    PushEvent(e);
}

void CConsole::HandleClose() {
    // Closing the window is queued as an ordinary F10 press with no modifiers.
    PushKeyEvent(Key::F10, 0, 0);
}
