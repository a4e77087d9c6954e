/*
 * Drives the program from the command line to exit. RunProgram parses arguments, starts a
 * front-end from the factory, wraps it in a console session, loads configuration into a
 * TStartupContext, runs one mode, restores the screen and writes the change-directory script.
 * Teardown order matters: locals are destroyed in reverse order of declaration, so the dump
 * handler is detached before the session goes. The session clears the global console and stops the
 * front-end thread before deleting the console. Shared files are looked up beside the program,
 * then in a share directory above it, then under OX_DATA_DIR.
 */
#include "shell/startup.h"

#include "console/console.h"
#include "dialogs/help_text.h"
#include "shell/cd_script.h"
#include "shell/dump_signal.h"
#include "shell/run_modes.h"
#include "shell/startup_config.h"
#include "text/syntax_definition.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#ifndef OX_DATA_DIR
#define OX_DATA_DIR "/usr/local/share/oxnav"
#endif

namespace ox {

const char kProgramTitle[] = "Oxnav/L V2.50-dev";

namespace {

constexpr int kRestoredCursorSize = 15;

// The console and its front-end, torn down in the one safe order.
class CConsoleSession {
public:
    explicit CConsoleSession(TFrontendHandle handle) : m_handle(std::move(handle)) {
        // The front-end moves into the console, so after this the handle keeps only `error`,
        // `attach` and `stop`.
        m_console = std::make_unique<CConsole>(std::move(m_handle.frontend));
        if (m_handle.attach) m_handle.attach(m_console.get());
        SetConsole(m_console.get());
    }
    ~CConsoleSession() {
        // The global is cleared first, so nothing reaches a console that is being torn down.
        SetConsole(nullptr);
        // The front-end's thread reads cells; it stops before they go.
        if (m_handle.stop) m_handle.stop();
        m_console.reset();
    }
    CConsoleSession(const CConsoleSession&) = delete;
    CConsoleSession& operator=(const CConsoleSession&) = delete;
    CConsole& Console() { return *m_console; }

private:
    TFrontendHandle m_handle;
    std::unique_ptr<CConsole> m_console;
};

void GiveIcons(CConsole& console, const std::string& programPath) {
    std::vector<std::string> icons;
    // Each icon file that exists is passed on; when neither exists, the icon list is left unset.
    for (const char* name : {"icons/ox.png", "icons/ox.svg"}) {
        std::string path = FindSharedFile(programPath, name);
        if (!path.empty()) icons.push_back(std::move(path));
    }
    if (!icons.empty()) console.SetIconList(icons);
}

void RestoreScreen(CConsole& console) {
    console.Clear();
    console.SetCursorSize(kRestoredCursorSize);
    console.SetCursorPos(0, console.Lines() - 1);
}

} // namespace

TScreenSize CorrectedScreenSize(TScreenSize configured) {
    // Either dimension being too small sets 80 columns. For example, {100, 20} becomes {80, 20}
    // and {70, 30} becomes {80, 30}.
    if (configured.columns <= 79 || configured.lines <= 24) configured.columns = 80;
    return configured;
}

std::string FindSharedFile(const std::string& programPath, const std::string& relative) {
    // A program path without a slash skips both program-relative lookups.
    const size_t slash = programPath.rfind('/');
    if (slash != std::string::npos) {
        std::string beside = programPath.substr(0, slash + 1) + relative;
        if (access(beside.c_str(), R_OK) == 0) return beside;
        // An installed program finds its files under <prefix>/share whatever
        // prefix it was installed to.
        const size_t up = programPath.rfind('/', slash == 0 ? 0 : slash - 1);
        if (up != std::string::npos) {
            std::string shared = programPath.substr(0, up + 1) + "share/oxnav/" + relative;
            if (access(shared.c_str(), R_OK) == 0) return shared;
        }
    }
    std::string installed = std::string(OX_DATA_DIR) + "/" + relative;
    if (access(installed.c_str(), R_OK) == 0) return installed;
    // Callers get an empty path when no candidate is readable.
    return {};
}

std::string SyntaxFileFor(const std::string& configFile, const std::string& programPath) {
    const size_t slash = configFile.rfind('/');
    if (slash != std::string::npos) {
        // A configuration file named without a slash never gets its own syntax.ini.
        std::string own = configFile.substr(0, slash + 1) + "syntax.ini";
        if (access(own.c_str(), R_OK) == 0) return own;
    }
    return FindSharedFile(programPath, "syntax.ini");
}

int RunProgram(const std::vector<std::string>& args, const char* argv0,
               const TFrontendFactory& makeFrontend) {
    const std::string programPath = ProgramPath(argv0);
    const std::string cwd = CurrentDirectory();
    const TParseResult parsed = ParseCommandLine(args, cwd);
    // Usage and missing-file outcomes exit with status 1 before any front-end is started.
    switch (parsed.outcome) {
    case ParseOutcome::Usage:
        std::puts(kUsageText);
        return 1;
    case ParseOutcome::NoFileSpecified:
        std::puts(kNoFileSpecified);
        return 1;
    case ParseOutcome::Run:
        break;
    }
    const TCommandLine& options = parsed.options;

    // Before the window exists, so that a test's first signal is never fatal.
    CDumpOnSignal dumpOnSignal;
    TFrontendHandle handle = makeFrontend();
    // When the front-end fails, its one-line reason goes to stderr.
    if (!handle.frontend) {
        std::fprintf(stderr, "ox: %s\n", handle.error.c_str());
        return 1;
    }
    CConsoleSession session(std::move(handle));
    CConsole& console = session.Console();
    GiveIcons(console, programPath);
    SetHelpFilePath(FindSharedFile(programPath, "ox.oxh"));
    dumpOnSignal.SetConsole(&console);
    // Detached before the session's console goes (declared after it).
    struct TDetach {
        CDumpOnSignal& dump;
        ~TDetach() { dump.SetConsole(nullptr); }
    } detach{dumpOnSignal};
    if (options.viewFile) console.SetCursorSize(0);

    // configFile, messages and activeDirectory start empty. LoadStartupConfiguration fills the
    // first two, and the mode that runs keeps the last up to date.
    TStartupContext context{console, options, programPath, cwd, {}, {}, {}};
    LoadStartupConfiguration(context);
    // This depends on context.configFile, so it must follow LoadStartupConfiguration.
    SetSyntaxFilePath(SyntaxFileFor(context.configFile, programPath));

    if (options.remoteHost) console.SetRemoteHost(*options.remoteHost);
    // `sizeof - 1` drops the terminating NUL, and each byte becomes one character.
    console.SetTitle(std::u32string(kProgramTitle, kProgramTitle + sizeof kProgramTitle - 1));
    int status = 0;
    if (options.remoteHost) {
        status = RunRemoteSession(context);
    } else {
        int columns = 0, lines = 0;
        console.GetSize(columns, lines);
        const TScreenSize size = CorrectedScreenSize({columns, lines});
        // CorrectedScreenSize only ever changes the column count, so comparing columns is enough
        // to know whether a resize is needed. The resize result is not checked.
        if (size.columns != columns) {
            [[maybe_unused]] const bool resized = console.SetSize(size.columns, size.lines);
        }
        if (options.viewFile || options.editFile)
            status = RunSingleFileTools(context);
        else
            status = RunFileManager(context);
    }

    // The screen is restored after every mode, before the script is written.
    RestoreScreen(console);
    if (options.cdScript) {
        const int err = WriteChangeDirScript(*options.cdScript, context.activeDirectory);
        // A failed script write is reported on stderr, but the returned status stays the mode's.
        if (err != 0)
            std::fprintf(stderr, "ox: cannot write %s: %s\n", options.cdScript->c_str(),
                         strerror(err));
    }
    return status;
}

} // namespace ox
