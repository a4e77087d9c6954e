/*
 * Runs the file-manager mode. The history and editor file-status files are named after the
 * configuration file and loaded first. Each panel's start directory comes from the command line,
 * else the configured directory, else the process directory. The main loop then starts, shows any
 * start-up messages, runs, saves its tree, and hands the active directory back through the context
 * before the optional AutoSave.
 */
#include "shell/file_manager.h"

#include "console/console.h"
#include "editor/file_status.h"
#include "foundation/options.h"
#include "foundation/path_expand.h"
#include "panels/history.h"
#include "shell/config.h"
#include "shell/main_loop.h"

namespace ox {

// Only a dot after the last slash counts as an extension: "ox.ini" gives "ox.hst", "/a.b/ox" gives
// "/a.b/ox.hst", and "/x/.oxrc" gives "/x/.hst".
std::string FileBesideConfiguration(const std::string& configFile, const char* extension) {
    const size_t slash = configFile.rfind('/');
    const size_t dot = configFile.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return configFile + "." + extension;
    return configFile.substr(0, dot) + "." + extension;
}

std::string HistoryFileFor(const std::string& configFile) {
    return FileBesideConfiguration(configFile, "hst");
}

void LoadRunFiles(const std::string& configFile) {
    CHistories& histories = Histories();
    histories.SetFile(Estring(HistoryFileFor(configFile).c_str()));
    // The history limits come from the loaded options.
    histories.Load(Options().MaxHist, Options().MaxFieldHist);
    FileStatusStore& statuses = FileStatuses();
    statuses.SetFile(FileBesideConfiguration(configFile, "eds"));
    statuses.Load();
}

std::string AbsoluteDirectory(const std::string& path, const std::string& cwd) {
    // Empty and absolute paths come back unchanged; otherwise one slash joins them unless cwd
    // already ends in one, so "a" under "/" gives "/a".
    if (path.empty() || path[0] == '/') return path;
    return cwd + (cwd.empty() || cwd.back() != '/' ? "/" : "") + path;
}

namespace {

// A configured directory is expanded before being made absolute; with neither given, cwd is used
// as is.
Westring StartDirectory(const std::optional<std::string>& given, const Westring& configured,
                        const std::string& cwd) {
    std::string chosen;
    if (given)
        chosen = AbsoluteDirectory(*given, cwd);
    else if (!configured.IsEmpty())
        chosen = AbsoluteDirectory(ExpandPath(configured).ToUtf8().Text(), cwd);
    else
        chosen = cwd;
    return Westring(chosen.c_str());
}

} // namespace

int RunPanelsAndMainLoop(TStartupContext& context) {
    TOptions& options = Options();
    LoadRunFiles(context.configFile);

    const Westring left =
        StartDirectory(context.options.leftDir, options.Left, context.startDirectory);
    const Westring right =
        StartDirectory(context.options.rightDir, options.Right, context.startDirectory);
    context.console.TeletypeWrite("\n\n");
    CMainLoop loop(context.console, Estring(context.configFile.c_str()));
    // Any StartupSide other than 'R' or 'r' starts with the left panel active.
    const bool rightActive = options.StartupSide == 'R' || options.StartupSide == 'r';
    loop.Start(left, right, rightActive);
    // Messages appear after the panels are started but before the loop runs.
    for (const std::string& message : context.messages)
        MessageBox(Westring(message.c_str()));
    loop.Run();
    // The tree is saved whether or not AutoSave is set.
    loop.SaveTree();
    context.activeDirectory = loop.ActiveDirectory().ToUtf8().Text();
    if (options.AutoSave) {
        // Nobody is left to read a message at exit; a failed save is quiet.
        [[maybe_unused]] const int err = loop.SaveState();
    }
    // Always 0, even when the AutoSave fails.
    return 0;
}

} // namespace ox
