// The file-manager mode of the program: start directories by the command
// line and the configuration, the histories loaded from the history file
// beside the configuration file, the panels and the main loop, and the
// AutoSave at the end.
#pragma once

#include "shell/startup_config.h"

namespace ox {

// The history file of a configuration file: the same name with "hst" as
// its extension.
std::string HistoryFileFor(const std::string& configFile);
// A file of the program beside the configuration file: its name with
// another extension ("hst" histories, "eds" the editor's file status).
std::string FileBesideConfiguration(const std::string& configFile, const char* extension);
// Loads the histories and the editor's file status store of a run.
void LoadRunFiles(const std::string& configFile);
// A start directory made absolute against the process's directory.
std::string AbsoluteDirectory(const std::string& path, const std::string& cwd);

int RunPanelsAndMainLoop(TStartupContext& context);

} // namespace ox
