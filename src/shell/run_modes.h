// The three things the program can run once started: the file manager with
// its panels and main loop, the viewer/editor on single files, or a remote
// session. Each returns the exit status and keeps the context's active
// directory current for the -x script.
#pragma once

#include "shell/startup_config.h"

namespace ox {

int RunFileManager(TStartupContext& context);
int RunSingleFileTools(TStartupContext& context);
int RunRemoteSession(TStartupContext& context);

} // namespace ox
