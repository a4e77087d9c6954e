// archivers_bench ARCHIVE TARGET -> seconds to extract every member of the
// ZIP ARCHIVE into TARGET the way the program does: the ZIP record's
// command built by RunForEntries, run on a pseudo-terminal with its output
// going through the terminal emulation into an 80 x 25 console.
#include "archives/archive.h"
#include "console/console.h"
#include "exec/run_command.h"
#include "foundation/options.h"
#include "shell/archiver_command.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

class CNullFrontend : public IConsoleFrontend {
public:
    TFontMetrics Resize(int, int, const std::string&, int) override { return {8, 16}; }
    void Invalidate(const TCellRect&) override {}
    void Scroll(const TCellRect&, int) override {}
    void SetTitle(const std::string&) override {}
    void SetIcon(const std::string&) override {}
    void SetIconList(const std::vector<std::string>&) override {}
    void Beep() override {}
    void SetClipboard(const std::string&) override {}
    std::string GetClipboard() override { return {}; }
    bool CanDeliverEvents() const override { return false; }
};

class CPtyRunner : public IArchiverRunner {
public:
    explicit CPtyRunner(CConsole& console) : m_console(console) {}
    int Run(const std::wstring& command, const std::wstring& directory) override {
        if (chdir(CommandBytes(directory).c_str()) != 0) return -1;
        return RunCommand(m_console, command);
    }

private:
    CConsole& m_console;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: archivers_bench ARCHIVE TARGET\n");
        return 2;
    }
    CConsole console(std::make_unique<CNullFrontend>(), 80, 25);
    Westring archive(argv[1]), target(argv[2]);
    const auto start = std::chrono::steady_clock::now();
    // The members as the panel names them: the archive is read first.
    CArchive a;
    if (a.OpenArchive(archive) != kArchiveZip) return 1;
    std::vector<TArchiverName> names;
    for (const TArchiveEntry* e : a.EntriesIn(Westring()))
        names.push_back({std::wstring(e->Name()), e->IsDirectory(), e->dotSlash});
    CPtyRunner runner(console);
    const TEntriesRun run =
        RunForEntries(runner, DefaultArchivers()[kArchiveZip], ArchiverOp::Extract,
                      std::wstring(archive.Text()), L"", names, std::wstring(target.Text()));
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %d\n", took, run.status);
    return run.status == 0 ? 0 : 1;
}
