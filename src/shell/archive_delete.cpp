// F8 in an archive panel: the selected members are deleted by the
// archiver's delete command (types without one say so), then the archive
// is read again.
#include "shell/archive_commands.h"

#include "archives/archive_source.h"
#include "dialogs/message_box.h"
#include "foundation/options.h"
#include "shell/archiver_command.h"
#include "shell/archiver_runner.h"
#include "shell/main_loop.h"

#include <cstdio>

bool DeleteMembers(CMainLoop& shell, const std::vector<TArchiverName>* given) {
    CFilePanel& panel = shell.Active();
    CArchiveSource* archive = ShownArchive(panel);
    if (!archive) return false;
    const int type = archive->Archive().Type();
    // An archive type outside the known range is treated as handled: nothing is run and no message
    // is shown.
    if (type < 0 || type >= kArchiverCount) return true;
    const TArchiverRecord& record = Options().Archivers[static_cast<size_t>(type)];
    if (record.Delete.IsEmpty()) {
        char text[96];
        std::snprintf(text, sizeof text, "Deleting from %s not supported",
                      kArchiverNames[static_cast<size_t>(type)]);
        (void)MessageBox(Westring(text));
        return true;
    }
    std::vector<int> indexes;
    // When names are given, no confirmation is asked and indexes stays empty. The delete run
    // passes no callback, so no tags are cleared here in either case.
    const std::vector<TArchiverName> names = given ? *given : SelectedNames(panel, indexes);
    if (names.empty()) return true;
    if (!given) {
        const std::wstring question = L"Delete" + FileCount(names.size()) + L" from";
        const int answer =
            MessageBox(Westring(question.c_str()), archive->Archive().Path().NamePart(),
                       kMbOkCancel | kMbMessageColours);
        shell.RequestRedraw();
        // Only the 'y' answer goes on. Cancel or Esc leaves the archive untouched, but the redraw
        // is still requested.
        if (answer != 'y') return true;
    }
    const std::wstring archivePath = ToWstring(archive->Archive().Path());
    TSourceExit out;
    // The archiver runs in the directory holding the archive, or in "/" when the source reports no
    // outside location.
    const std::wstring dir = archive->Outside(out) ? ToWstring(out.location.path) : L"/";
    std::unique_ptr<IArchiverRunner> runner = NewArchiverRunner(shell);
    const TEntriesRun run =
        RunForEntries(*runner, record, ArchiverOp::Delete, archivePath, L"", names, dir);
    // The runner is released before the error message and the reread.
    runner.reset();
    if (run.status != 0)
        (void)MessageBox(Westring(L"An error occurred deleting"),
                         archive->Archive().Path().NamePart());
    // The archive is read again even after a failed run, since the archiver may have changed part
    // of it. A false result is ignored here.
    RereadArchive(panel);
    shell.RequestRedraw();
    return true;
}
