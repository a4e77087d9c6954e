// The function-key bar of the full-screen tools (viewer, editor) on the
// last screen line: ten slots, each the key's number in the command-line
// colour and its name in the menu-bar colour.
#pragma once

#include "console/console.h"

#include <array>

void DrawKeyBarLine(CConsole& console, const std::array<const char*, 10>& labels);
