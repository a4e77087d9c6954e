/*
 * Formats the clock text and draws it on the console's top row. Tick reads the options on every
 * call, so switching the clock off or changing between 12- and 24-hour mode takes effect at the
 * next tick.
 */
#include "shell/clock.h"

#include "console/colours.h"
#include "foundation/clock.h"
#include "foundation/options.h"

#include <cstdio>
#include <ctime>

std::string ClockText(int hour, int minute, int second, bool twentyFour) {
    char text[16];
    const char separator = (second % 2 == 0) ? ':' : ' ';
    if (twentyFour) {
        std::snprintf(text, sizeof text, "%2d%c%02d", hour, separator, minute);
    } else {
        // Midnight and noon show as 12: 0:05 gives "12:05a" and 13:05:07 gives " 1 05p" (odd
        // second, so a space between hour and minute).
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(text, sizeof text, "%2d%c%02d%c", h12, separator, minute,
                      hour < 12 ? 'a' : 'p');
    }
    return text;
}

void CClock::Tick() {
    const TOptions& options = Options();
    if (!options.Clock) return;
    const std::time_t now = static_cast<std::time_t>(WallSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    const bool twentyFour = options.TimeMode == 24;
    const std::string text = ClockText(local.tm_hour, local.tm_min, local.tm_sec, twentyFour);
    // The text ends at the right edge, starting Width() columns (5 or 6) before the console's last
    // column, on row 0.
    m_console.WriteString8(m_console.Columns() - Width(twentyFour), 0, text,
                           ColourOf(ColourClass::Clock));
}
