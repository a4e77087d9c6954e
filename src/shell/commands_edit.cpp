// The edit commands: F4 edits the file under the active panel's cursor
// (a member of an archive through a temporary copy; an editor association
// when one matches; else the configured editor, the internal one when none
// is set), Alt+F4
// with the alternate editor, Shift+F4 asks for the name of a file to edit
// (a new one may be made). The panels are read again afterwards: the file
// may have grown, shrunk or come into being.
#include "shell/archive_commands.h"
#include "shell/command_table.h"
#include "shell/main_loop.h"
#include "shell/panel_files.h"

#include "editor/edit_files.h"

namespace {

void EditCurrent(CMainLoop& shell, EditorChoice choice) {
    if (!shell.ActiveTakesKeys()) return;
    if (choice == EditorChoice::Configured) {
        // A member of an archive is edited through a temporary copy and
        // written back; an editor association comes before our editors.
        if (ArchiveMemberHook(shell, MemberUse::Edit)) return;
        if (RunAssociation(shell, RuleSection::EditorAssociations)) return;
    }
    Westring path;
    if (!CurrentFile(shell, path)) return;
    EditWith(choice, path);
    shell.RereadBoth();
    shell.RequestRedraw();
}

void EditNamed(CMainLoop& shell) {
    Westring name;
    if (!AskFileToEdit(name)) return;
    EditFile(TypedPath(shell, name));
    shell.RereadBoth();
    shell.RequestRedraw();
}

} // namespace

void RegisterEditCommands(CCommandTable& t) {
    t.Bind(Key::F4, [](const TCommandCall& c) { EditCurrent(c.shell, EditorChoice::Configured); });
    t.Bind(Key::AltFKey(4),
           [](const TCommandCall& c) { EditCurrent(c.shell, EditorChoice::Alternate); });
    t.Bind(Key::ShiftFKey(4), [](const TCommandCall& c) { EditNamed(c.shell); });
}
