// What start-up knows and hands on to the mode that runs (file manager, tool
// or remote session), and the configuration step. The configuration file is
// the one named on the command line, else "ox.ini" in "$HOME/.oxl".
#pragma once

#include "shell/command_line.h"

#include <string>
#include <vector>

class CConsole;

namespace ox {

struct TStartupContext {
    CConsole& console;
    const TCommandLine& options;
    std::string programPath;
    std::string startDirectory; // the process's directory at start
    std::string configFile;     // set by LoadStartupConfiguration
    // Problems found while reading the configuration, to show once running.
    std::vector<std::string> messages;
    // The directory the -x script sends the calling shell to; the mode that
    // runs keeps it up to date (the active panel's directory).
    std::string activeDirectory;
};

// The configuration file used when none is given on the command line.
[[nodiscard]] std::string DefaultConfigFile();

// Reads the configuration file and applies it (font, screen size, colours).
void LoadStartupConfiguration(TStartupContext& context);

} // namespace ox
