#include "shell/run_modes.h"

#include "console/console.h"
#include "shell/start_screen.h"

namespace ox {

// Panels, viewer, editor and the remote session are not part of the program
// yet; until they are, every mode shows the start screen and quits on F10.

int RunFileManager(TStartupContext& context) {
    context.activeDirectory =
        context.options.leftDir ? *context.options.leftDir : context.startDirectory;
    RunStartScreen(context.console, context.messages);
    return 0;
}

int RunSingleFileTools(TStartupContext& context) {
    context.activeDirectory = context.startDirectory;
    RunStartScreen(context.console, context.messages);
    return 0;
}

int RunRemoteSession(TStartupContext& context) {
    context.activeDirectory = context.startDirectory;
    RunStartScreen(context.console, context.messages);
    return 0;
}

} // namespace ox
