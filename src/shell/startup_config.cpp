#include "shell/startup_config.h"

#include <cstdlib>

namespace ox {

std::string DefaultConfigFile() {
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + "/.oxl/ox.ini";
}

void LoadStartupConfiguration(TStartupContext& context) {
    context.configFile =
        context.options.configFile.empty() ? DefaultConfigFile() : context.options.configFile;
    // The configuration reader is not part of the program yet: the console
    // keeps its built-in defaults (80 x 25, "DejaVu Sans Mono" 12).
}

} // namespace ox
