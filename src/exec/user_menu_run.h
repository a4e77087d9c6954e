// Running a chosen user-menu entry: each command line is pre-expanded once
// (input prompts asked now), then expanded for the file under the cursor, or
// once per tagged entry when it uses the per-file macro. "cd ..." lines move
// the panel (after the last line) instead of starting a shell; any other
// line goes to the executor, and a failing line stops the rest.
#pragma once

#include "exec/command_executor.h"
#include "exec/template_expand.h"
#include "exec/user_menu.h"

#include <functional>

// Runs one expanded command line; returns its result (0 for success).
using TMenuExecute = std::function<int(const std::wstring& command)>;

struct TMenuRunResult {
    bool cancelled = false; // an input prompt was left with Esc
    int lastResult = 0;     // the result of the last command run
    int commandsRun = 0;    // commands that reached the executor
};

// The executor default (execute empty) echoes each command and runs it
// through Execute for the panel of `side`.
TMenuRunResult RunMenuEntry(ICommandHost& host, CConsole& console, const MenuEntry& entry, int side,
                            const TTemplateContext& context, const TMenuExecute& execute = {});
