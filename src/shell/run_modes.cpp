#include "shell/run_modes.h"

#include "console/console.h"
#include "dialogs/message_box.h"
#include "editor/editor.h"
#include "foundation/options.h"
#include "panels/history.h"
#include "shell/file_manager.h"
#include "shell/start_screen.h"
#include "viewer/view_files.h"

namespace ox {

// The remote session is not part of the program yet; until it is, that
// mode shows the start screen and quits on F10.

int RunFileManager(TStartupContext& context) {
    return RunPanelsAndMainLoop(context);
}

int RunSingleFileTools(TStartupContext& context) {
    context.activeDirectory = context.startDirectory;
    // The search texts typed here join the histories of the file manager.
    LoadRunFiles(context.configFile);
    for (const std::string& message : context.messages)
        MessageBox(Westring(message.c_str()));
    if (context.options.viewFile) {
        const std::string path =
            AbsoluteDirectory(*context.options.viewFile, context.startDirectory);
        ViewFiles(Westring(path.c_str()), nullptr);
    }
    if (context.options.editFile) {
        const std::string path =
            AbsoluteDirectory(*context.options.editFile, context.startDirectory);
        Edit(Westring(path.c_str()));
    }
    return 0;
}

int RunRemoteSession(TStartupContext& context) {
    context.activeDirectory = context.startDirectory;
    RunStartScreen(context.console, context.messages);
    return 0;
}

} // namespace ox
