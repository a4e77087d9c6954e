// How the shell runs archiver commands: echoed and run in the console
// through the command executor, in the directory the operation needs, with
// the output left on the output screen. Tests put in a runner of their own.
// Also the temporary directories the member commands extract into.
#pragma once

#include "shell/archiver_command.h"

#include <functional>
#include <memory>
#include <string>

class CMainLoop;

// The runner the archive commands use in this shell (the console runner
// unless a factory was set).
std::unique_ptr<IArchiverRunner> NewArchiverRunner(CMainLoop& shell);
using TArchiverRunnerFactory = std::function<std::unique_ptr<IArchiverRunner>(CMainLoop&)>;
// An empty factory brings the console runner back.
void SetArchiverRunnerFactory(TArchiverRunnerFactory factory);

// A directory made with mkdtemp in the temporary directory, removed with
// everything in it when the object goes.
class CTempDirectory {
public:
    CTempDirectory() = default;
    ~CTempDirectory();
    CTempDirectory(const CTempDirectory&) = delete;
    CTempDirectory& operator=(const CTempDirectory&) = delete;
    [[nodiscard]] bool Create();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The program's own directory is searched after PATH, so helpers installed
// beside it (oxtar) are found from a build tree as well.
void AppendProgramDirectoryToPath();
