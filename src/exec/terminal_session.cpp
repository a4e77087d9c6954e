// A child attached to the console.
#include "exec/terminal_session.h"

#include "console/colours.h"
#include "dialogs/message_box.h"
#include "exec/key_bytes.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

CTerminalSession::CTerminalSession(CConsole& console, CTerminal::TScrollbackSink scrollback)
    : m_console(console), m_grid(console), m_terminal(m_grid, console.DefaultAttr()) {
    // If the pipe cannot be made, both ends stay -1: wake writes are skipped and WakeDescriptor
    // returns -1. Non-blocking means a full pipe never stalls a writer, and the drain loop ends
    // once the pipe is empty.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) m_wake[0] = m_wake[1] = -1;
    m_terminal.SetScrollbackSink(std::move(scrollback));
    // Replies the terminal generates while it is fed are kept until the next TakeInput, which
    // sends them before any typed keys. The wake byte makes the run loop ask for them.
    m_terminal.SetReplySink([this](std::string_view bytes) {
        m_replies += bytes;
        if (m_wake[1] >= 0) (void)!write(m_wake[1], "r", 1);
    });
    // The emulation starts at the grid's current cursor, so child output continues where the
    // console left off.
    m_terminal.SetCursorPosition(m_grid.CursorColumn(), m_grid.CursorLine());
    m_console.SetTerminalSession(this);
}

CTerminalSession::~CTerminalSession() {
    m_console.SetTerminalSession(nullptr);
    for (int fd : m_wake)
        if (fd >= 0) close(fd);
}

void CTerminalSession::WriteText(std::string_view utf8) {
    m_terminal.Feed(utf8);
}

void CTerminalSession::Output(std::string_view bytes) {
    m_terminal.Feed(bytes);
}

void CTerminalSession::Finish() {
    m_terminal.Finish();
}

// The lock covers only the push, and the wake byte is written after it is released.
void CTerminalSession::Queue(TTyped typed) {
    {
        std::lock_guard lock(m_mutex);
        m_typed.push_back(typed);
    }
    if (m_wake[1] >= 0) (void)!write(m_wake[1], "k", 1);
}

void CTerminalSession::Key(TKeyCode code, uint32_t modifiers) {
    (void)modifiers;
    Queue({false, code});
}

void CTerminalSession::Character(char32_t ch) {
    Queue({true, static_cast<uint32_t>(ch)});
}

std::string CTerminalSession::TakeInput() {
    char drain[64];
    // The wake pipe is drained before the queue is taken, so a key queued after the drain is still
    // collected by this call or a later one.
    while (m_wake[0] >= 0 && read(m_wake[0], drain, sizeof drain) > 0) {
    }
    std::vector<TTyped> typed;
    {
        std::lock_guard lock(m_mutex);
        // Swapping under the lock keeps Key and Character waiting only for the swap, not for the
        // conversion to bytes.
        typed.swap(m_typed);
    }
    std::string bytes;
    bytes.swap(m_replies);
    for (const TTyped& t : typed) {
        if (t.character) {
            bytes += CharacterBytes(static_cast<char32_t>(t.value));
            continue;
        }
        // Cursor-key bytes depend on the application-cursor mode at the moment of conversion, not
        // at the moment of the key press.
        const TKeyBytes out = TerminalKeyBytes(t.value, m_terminal.ApplicationCursorKeys());
        if (out.action == KeySend::Bytes)
            bytes += out.bytes;
        else if (out.action == KeySend::Paste)
            bytes += PasteBytes(m_console.PasteFromClipboard(), m_terminal.BracketedPaste());
    }
    return bytes;
}

void CTerminalSession::WaitFailed(int error) {
    char text[64];
    std::snprintf(text, sizeof text, "Error %d waiting for child", error);
    (void)MessageBox(Westring(text));
}
