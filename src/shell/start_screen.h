// The screen shown while the file manager itself is not there: the program's
// title and version, any start-up messages, and how to quit (F10, or closing
// the window, which sends F10).
#pragma once

#include <string>
#include <vector>

class CConsole;

namespace ox {

// Draws the start screen and reads keys until F10.
void RunStartScreen(CConsole& console, const std::vector<std::string>& messages);

} // namespace ox
