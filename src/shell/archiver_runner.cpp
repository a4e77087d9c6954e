// The console runner of archiver commands and the temporary directories.
#include "shell/archiver_runner.h"

#include "exec/command_executor.h"
#include "exec/run_command.h"
#include "exec/temp_name.h"
#include "foundation/westring.h"
#include "shell/main_loop.h"
#include "shell/shell_command_host.h"

#include <cstdlib>
#include <filesystem>
#include <limits.h>
#include <unistd.h>

namespace {

// The factory sits in a function-local static, so it is built on first use whatever order static
// objects are set up in; an empty std::function here means the console runner.
TArchiverRunnerFactory& Factory() {
    static TArchiverRunnerFactory factory;
    return factory;
}

// One host for all commands of an operation: the output screen shows them
// one after the other and the panels come back once at the end.
class CConsoleArchiverRunner : public IArchiverRunner {
public:
    explicit CConsoleArchiverRunner(CMainLoop& shell) : m_shell(shell), m_host(shell) {}

    int Run(const std::wstring& command, const std::wstring& directory) override {
        char previous[PATH_MAX];
        // The process's own working directory is switched for the command and put back afterwards;
        // when getcwd fails (say, a path longer than PATH_MAX), there is nothing to go back to and
        // the process stays in `directory`.
        const bool havePrevious = getcwd(previous, sizeof previous) != nullptr;
        // A directory that cannot be entered runs nothing and gives -1, the interface's value for
        // a command that could not be run.
        if (chdir(CommandBytes(directory).c_str()) != 0) return -1;
        const int side = m_shell.ActiveSide();
        const std::wstring echo = EchoText(directory, command, m_shell.Console().Columns());
        const int result = Execute(m_host, m_shell.Console(), command, side, echo, kExecNoChdir);
        if (havePrevious) (void)chdir(previous);
        return result;
    }

private:
    CMainLoop& m_shell;
    CShellCommandHost m_host;
};

} // namespace

std::unique_ptr<IArchiverRunner> NewArchiverRunner(CMainLoop& shell) {
    // A set factory is used as it is and leaves PATH untouched; only the console runner adds the
    // program's directory.
    if (Factory()) return Factory()(shell);
    AppendProgramDirectoryToPath();
    return std::make_unique<CConsoleArchiverRunner>(shell);
}

void SetArchiverRunnerFactory(TArchiverRunnerFactory factory) {
    Factory() = std::move(factory);
}

CTempDirectory::~CTempDirectory() {
    // An empty path means Create never succeeded, so there is nothing to remove; errors from
    // remove_all are dropped because a destructor cannot report them.
    if (m_path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

bool CTempDirectory::Create() {
    std::string pattern = TemporaryDirectory();
    if (pattern.empty() || pattern.back() != '/') pattern += '/';
    pattern += "OXarc.XXXXXX";
    // mkdtemp replaces the six X's in place, which is why the pattern is a writable std::string;
    // for example "/tmp" becomes "/tmp/OXarc.XXXXXX" before the call. On failure m_path stays
    // empty.
    if (!mkdtemp(pattern.data())) return false;
    m_path = pattern;
    return true;
}

void AppendProgramDirectoryToPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    const std::string dir = self.parent_path().string();
    const char* current = std::getenv("PATH");
    std::string path = current ? current : "";
    // Colons around both PATH and dir let a single find match whole entries only: with PATH
    // "/usr/bin:/bin", ":/usr/bin:/bin:" contains ":/bin:", so "/bin" is not added again, while
    // "/bi" would not match.
    const std::string padded = ":" + path + ":";
    if (padded.find(":" + dir + ":") != std::string::npos) return;
    // An empty or unset PATH becomes dir alone, with no leading colon.
    path += (path.empty() ? "" : ":") + dir;
    setenv("PATH", path.c_str(), 1);
}
