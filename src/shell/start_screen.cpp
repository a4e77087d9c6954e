/*
 * Fills the screen in the panel colour, centres the program title and the quit hint, and lists
 * start-up messages below them in the error colour. It then waits in a key loop until F10, or
 * until a console that cannot deliver events has no key pending.
 */
#include "shell/start_screen.h"

#include "console/colours.h"
#include "console/console.h"
#include "shell/startup.h"

#include <string_view>

namespace ox {
namespace {

std::u32string Latin(std::string_view s) {
    // Each byte is widened to one char32_t, which keeps ASCII text as it is.
    return std::u32string(s.begin(), s.end());
}

void WriteCentred(CConsole& console, int line, std::string_view text, uint8_t attr) {
    // For example, 80 columns and a 17-character text give column 31. A text wider than the screen
    // is clamped to column 0.
    const int column = (console.Columns() - static_cast<int>(text.size())) / 2;
    console.WriteString(column < 0 ? 0 : column, line, Latin(text), attr);
}

void DrawStartScreen(CConsole& console, const std::vector<std::string>& messages) {
    const uint8_t attr = ColourOf(ColourClass::Panel);
    console.BeginUpdate();
    console.FillRect(0, 0, console.Columns(), console.Lines(), attr);
    const int middle = console.Lines() / 2;
    WriteCentred(console, middle - 2, kProgramTitle, attr);
    WriteCentred(console, middle, "Press F10 to quit", attr);
    int line = middle + 2;
    for (const std::string& m : messages) {
        // Messages that do not fit below the screen's last line are dropped.
        if (line >= console.Lines()) break;
        console.WriteString(0, line++, Latin(m), ColourOf(ColourClass::Errors));
    }
    // The cursor is parked at the start of the bottom line.
    console.SetCursorPos(0, console.Lines() - 1);
    console.EndUpdate();
}

} // namespace

void RunStartScreen(CConsole& console, const std::vector<std::string>& messages) {
    DrawStartScreen(console, messages);
    for (;;) {
        const TKeyCode key = console.GetKey(nullptr, -1);
        if (key == Key::F10) return;
        // A headless console with nothing queued returns 0 for ever.
        if (key == 0 && !console.Frontend().CanDeliverEvents() && !console.IsKeyPending()) return;
    }
}

} // namespace ox
