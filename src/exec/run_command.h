// Running one command line: "$view" and "$edit" open the program's viewer
// and editor through hooks the shell fills; a command ending in '&' and a
// program of the X11 desktop start detached; everything else runs on a
// pseudo-terminal attached to the console; the lines its output scrolls off
// the screen go to the console's scroll-back store while ConsoleScrollback
// is on.
#pragma once

#include "console/console.h"

#include <functional>
#include <string>

struct TExecHooks {
    // "$view file" and "$edit file" (nothing happens while they are empty).
    std::function<void(const std::wstring& file)> view;
    std::function<void(const std::wstring& file)> edit;
};

// The process-wide hooks, set up by the shell.
TExecHooks& ExecHooks();

// The exit code (0..255) of a command run on the pseudo-terminal; -1 when it
// was killed by a signal or could not be started; 0 for detached starts and
// for "$view"/"$edit".
int RunCommand(CConsole& console, const std::wstring& command);

// UTF-8 form of a command or path for the system.
std::string CommandBytes(const std::wstring& text);
