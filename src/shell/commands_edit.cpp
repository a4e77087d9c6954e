// The edit commands: F4 edits the file under the active panel's cursor
// (with the configured editor, the internal one when none is set), Alt+F4
// with the alternate editor, Shift+F4 asks for the name of a file to edit
// (a new one may be made). The panels are read again afterwards: the file
// may have grown, shrunk or come into being.
#include "shell/command_table.h"
#include "shell/main_loop.h"
#include "shell/panel_files.h"

#include "editor/edit_files.h"

namespace {

void EditCurrent(CMainLoop& shell, EditorChoice choice) {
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
