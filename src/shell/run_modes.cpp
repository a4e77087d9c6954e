#include "shell/run_modes.h"

#include "console/console.h"
#include "shell/file_manager.h"
#include "shell/start_screen.h"

namespace ox {

// The viewer, editor and the remote session are not part of the program
// yet; until they are, those modes show the start screen and quit on F10.

int RunFileManager(TStartupContext& context) {
    return RunPanelsAndMainLoop(context);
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
