/*
 * Gives screen tests a headless console. The constructor builds a CConsole over a
 * CHeadlessFrontend, installs it as the program's console and points the clocks at the front-end's
 * virtual clock. The destructor undoes both. Input flows from key scripts through Key and Click
 * into PushEvent on the console's event queue. Output is read back cell by cell through ReadCells.
 * Running out of keys or of virtual time throws with a Dump of the screen in the message.
 */
#include "screen_kit.h"

#include "console/text_convert.h"

#include <gtest/gtest.h>

THeadlessScreen::THeadlessScreen(int columns, int lines) {
    auto frontend = std::make_unique<CHeadlessFrontend>();
    // The raw pointer is taken before the unique_ptr is moved into the console, which then owns
    // the front-end.
    m_frontend = frontend.get();
    m_console = std::make_unique<CConsole>(std::move(frontend), columns, lines);
    // The previous console is kept so the destructor can put it back.
    m_previous = GetConsole();
    SetConsole(m_console.get());
    m_console->SetStarvationHandler([this] {
        throw TKeysExhausted("the code under test waited for a key but none was queued; "
                             "screen:\n" +
                             Dump());
    });
    m_clocks = std::make_unique<TClockOverride>(m_frontend->Clock());
    // Sets the default limit of one hour of virtual time.
    SetTimeLimit(std::chrono::hours(1));
}

THeadlessScreen::~THeadlessScreen() {
    // The clock override is dropped before the console is swapped back.
    m_clocks.reset();
    // The previous console is restored only while this screen's console is still installed, so a
    // console set since then is left in place.
    if (GetConsole() == m_console.get()) SetConsole(m_previous);
}

void THeadlessScreen::SetTimeLimit(std::chrono::milliseconds limit) {
    m_frontend->SetTimeLimit(limit, [this, limit] {
        throw TVirtualTimeExceeded("the code under test let " + std::to_string(limit.count()) +
                                   " ms of virtual time pass waiting for something that never "
                                   "came; screen:\n" +
                                   Dump());
    });
}

void THeadlessScreen::After(std::chrono::milliseconds delay, std::function<void()> action) {
    m_frontend->After(delay, std::move(action));
}

void THeadlessScreen::KeysAfter(std::chrono::milliseconds delay, std::string_view script) {
    // The script is copied into a std::string because the caller's view may be gone when the delay
    // ends.
    After(delay, [this, keys = std::string(script)] { Keys(keys); });
}

void THeadlessScreen::Keys(std::string_view script) {
    std::vector<TScriptKey> keys;
    std::string error;
    // Parsing finishes before any key is pushed, so a bad script queues none of its keys.
    if (!ParseKeyScript(script, keys, &error)) {
        ADD_FAILURE() << "key script \"" << script << "\": " << error;
        return;
    }
    for (const TScriptKey& k : keys)
        Key(k.code, k.modifiers, k.character);
}

void THeadlessScreen::Key(TKeyCode code, uint32_t modifiers, char32_t character) {
    CConsole::TEvent e;
    e.type = CConsole::kEventKey;
    e.code = static_cast<int32_t>(code);
    e.modifiers = static_cast<int32_t>(modifiers);
    e.character = static_cast<int32_t>(character);
    PushEvent(e);
}

void THeadlessScreen::Click(int column, int line, int button) {
    CConsole::TEvent e;
    e.code = button;
    e.column = column;
    e.line = line;
    // The press and the release share the button and the cell. Only the event type differs.
    e.type = CConsole::kEventPress;
    PushEvent(e);
    e.type = CConsole::kEventRelease;
    PushEvent(e);
}

std::string THeadlessScreen::Text(int column, int line, int width) const {
    std::u32string row;
    for (const TCell& cell : m_console->ReadCells(column, line, width, 1))
        row.push_back(cell.ch == 0 ? U' ' : cell.ch);
    return U32ToUtf8(row);
}

std::string THeadlessScreen::Row(int line) const {
    return Text(0, line, m_console->Columns());
}

std::string THeadlessScreen::RowTrimmed(int line) const {
    std::string row = Row(line);
    // On an all-space row, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

std::string THeadlessScreen::Attrs(int line, int column, int width) const {
    // A negative width means up to the end of the row.
    if (width < 0) width = m_console->Columns() - column;
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const TCell& cell : m_console->ReadCells(column, line, width, 1)) {
        // The high nibble comes first. For example, attr 0x1f gives "1f".
        out += hex[cell.attr >> 4];
        out += hex[cell.attr & 15];
    }
    return out;
}

std::string THeadlessScreen::Dump() const {
    std::string out;
    for (int l = 0; l < m_console->Lines(); ++l)
        out += Row(l) + "\n";
    return out;
}

bool THeadlessScreen::Find(std::string_view text, int* column, int* line) const {
    const std::u32string wanted = Utf8ToU32(text);
    for (int l = 0; l < m_console->Lines(); ++l) {
        std::u32string row;
        for (const TCell& cell : m_console->ReadCells(0, l, m_console->Columns(), 1))
            row.push_back(cell.ch);
        const size_t at = row.find(wanted);
        if (at != std::u32string::npos) {
            if (column) *column = static_cast<int>(at);
            if (line) *line = l;
            return true;
        }
    }
    return false;
}
