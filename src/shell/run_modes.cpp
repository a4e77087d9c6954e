#include "shell/run_modes.h"

#include "console/console.h"
#include "dialogs/message_box.h"
#include "foundation/options.h"
#include "panels/history.h"
#include "shell/file_manager.h"
#include "shell/start_screen.h"
#include "viewer/view_files.h"

namespace ox {

// The editor and the remote session are not part of the program yet; until
// they are, those modes show the start screen and quit on F10.

int RunFileManager(TStartupContext& context) {
    return RunPanelsAndMainLoop(context);
}

int RunSingleFileTools(TStartupContext& context) {
    context.activeDirectory = context.startDirectory;
    // The search texts typed here join the histories of the file manager.
    CHistories& histories = Histories();
    histories.SetFile(Estring(HistoryFileFor(context.configFile).c_str()));
    histories.Load(Options().MaxHist, Options().MaxFieldHist);
    for (const std::string& message : context.messages)
        MessageBox(Westring(message.c_str()));
    if (context.options.viewFile) {
        const std::string path =
            AbsoluteDirectory(*context.options.viewFile, context.startDirectory);
        ViewFiles(Westring(path.c_str()), nullptr);
    }
    if (context.options.editFile) RunStartScreen(context.console, {});
    return 0;
}

int RunRemoteSession(TStartupContext& context) {
    context.activeDirectory = context.startDirectory;
    RunStartScreen(context.console, context.messages);
    return 0;
}

} // namespace ox
