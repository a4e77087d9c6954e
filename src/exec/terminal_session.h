// CTerminalSession: a child program attached to the console. While it lives
// the console hands it every key (from the window's thread) and the child's
// output drawn through the terminal emulation is what the console shows.
// Keys wait in a queue that wakes the run loop; the loop's thread turns them
// into bytes with the terminal's current modes (and reads the clipboard for
// Shift+Insert), so no terminal state is touched from two threads.
#pragma once

#include "console/console.h"
#include "exec/console_grid.h"
#include "exec/pty_run.h"
#include "exec/terminal.h"

#include <functional>
#include <mutex>
#include <vector>

class CTerminalSession : public ITerminalSession, public IPtyPeer {
public:
    // scrollback: where lines leaving the screen go (null: not recorded).
    CTerminalSession(CConsole& console, CTerminal::TScrollbackSink scrollback);
    ~CTerminalSession() override;
    CTerminalSession(const CTerminalSession&) = delete;
    CTerminalSession& operator=(const CTerminalSession&) = delete;

    // ITerminalSession (Key and Character from any thread)
    void WriteText(std::string_view utf8) override;
    void Key(TKeyCode code, uint32_t modifiers) override;
    void Character(char32_t ch) override;
    // IPtyPeer (the run loop's thread)
    void Output(std::string_view bytes) override;
    int WakeDescriptor() const override { return m_wake[0]; }
    std::string TakeInput() override;
    void WaitFailed(int error) override;

    // Ends the alternate screen a program left on and shows the final state.
    void Finish();
    CTerminal& Terminal() { return m_terminal; }
    CConsoleGrid& Grid() { return m_grid; }

private:
    struct TTyped {
        bool character;
        uint32_t value;
    };
    void Queue(TTyped typed);

    CConsole& m_console;
    CConsoleGrid m_grid;
    CTerminal m_terminal;
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    std::vector<TTyped> m_typed;
    std::string m_replies;
};
