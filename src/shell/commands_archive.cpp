// The archive commands' keys: Shift+F7 makes an archive; F3, F4, F5, F6
// and F8 reach the archive commands through the hooks the view, edit and
// file commands ask first.
#include "shell/archive_commands.h"
#include "shell/archiver_command.h"
#include "shell/command_table.h"
#include "shell/main_loop.h"
#include "shell/shell_command_host.h"

#include "exec/run_command.h"
#include "foundation/options.h"

bool ExtractFromArchive(CMainLoop& shell, std::vector<TArchiverName>* extracted);
bool AddToArchive(CMainLoop& shell, ArchiveMove move);
bool DeleteMembers(CMainLoop& shell, const std::vector<TArchiverName>* names);

bool ArchiveCopyHook(CMainLoop& shell, ArchiveMove move) {
    if (!shell.ActiveTakesKeys() || shell.Active().ShowsTree()) return false;
    if (ShownArchive(shell.Active())) {
        // Out of an archive: extracted; a move deletes the members once
        // they are all out.
        std::vector<TArchiverName> extracted;
        (void)ExtractFromArchive(shell, move == ArchiveMove::Move ? &extracted : nullptr);
        if (!extracted.empty()) (void)DeleteMembers(shell, &extracted);
        return true;
    }
    return AddToArchive(shell, move);
}

bool ArchiveDeleteHook(CMainLoop& shell) {
    if (!shell.ActiveTakesKeys() || shell.Active().ShowsTree()) return false;
    return DeleteMembers(shell, nullptr);
}

void RegisterArchiveCommands(CCommandTable& t) {
    t.Bind(Key::ShiftFKey(7), [](const TCommandCall& c) { MakeArchiveCommand(c.shell); });
}
