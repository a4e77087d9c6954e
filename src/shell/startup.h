// The program from start to exit, without knowing the window toolkit: main()
// passes a factory for the console's front-end. The order is: command line
// (usage and missing-value errors end here, before any window appears),
// front-end and console, icons, the screen-dump signal, configuration, the
// screen-size check, then exactly one of remote session, single-file tool or
// file manager, then shut-down (cursor restored, -x script, console gone).
#pragma once

#include "shell/command_line.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CConsole;
class IConsoleFrontend;

namespace ox {

// A started front-end and the two things the shell must do with it besides
// handing it to the console.
struct TFrontendHandle {
    std::unique_ptr<IConsoleFrontend> frontend; // null: could not start
    std::string error;                          // why, in one line
    std::function<void(CConsole*)> attach;      // deliver input to this console
    std::function<void()> stop;                 // stop its thread; before ~CConsole
};
using TFrontendFactory = std::function<TFrontendHandle()>;

// Program title once started.
extern const char kProgramTitle[];

// Runs the whole program; returns the process exit status.
int RunProgram(const std::vector<std::string>& args, const char* argv0,
               const TFrontendFactory& makeFrontend);

// The screen size the program runs with: a configured size below 80 columns
// or 25 lines gets 80 columns (the line count is kept).
struct TScreenSize {
    int columns = 80;
    int lines = 25;
    friend bool operator==(const TScreenSize&, const TScreenSize&) = default;
};
[[nodiscard]] TScreenSize CorrectedScreenSize(TScreenSize configured);

// Shared files: beside the program first (a build tree runs uninstalled),
// then the installed data directory. Empty when neither exists.
[[nodiscard]] std::string FindSharedFile(const std::string& programPath,
                                         const std::string& relative);

// The syntax definitions: "syntax.ini" beside the configuration file when
// the user has one, else the shared file.
[[nodiscard]] std::string SyntaxFileFor(const std::string& configFile,
                                        const std::string& programPath);

} // namespace ox
