// The file commands: F5 copy and F6 move/rename (to the other panel's
// directory), Shift+F5 and Shift+F6 (the entry's own name as the starting
// text, to copy or rename in place), F7 make directory, F8 delete and
// Shift+F8 delete by name. The Files menu carries the same codes. After
// each, both panels are read again; the directory tree hears of
// directories that went or moved.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "fileops/file_commands.h"
#include "fileops/tree_data_notify.h"
#include "panels/tree.h"

namespace {

// Where the other panel would receive files: its directory (the one under
// the tree's cursor in the tree style), or nothing when it shows no files.
Westring Target(CMainLoop& shell) {
    CFilePanel& other = shell.Passive();
    if (other.Type() != kTypeFiles) return Westring();
    if (other.ShowsTree()) return other.TreeDirectory();
    return other.Model().Directory();
}

// The tree as it is (no scan just for telling it what changed).
CTree& KnownTree() {
    return *TreeSet().TreeFor(TTreeKey{});
}

TFileCommandEnv Environment(CMainLoop& shell, CTreeDataNotify& notify) {
    TFileCommandEnv env;
    env.tree = [&shell] { return &shell.TreeSetup().ShownTree(); };
    env.treeNotify = &notify;
    return env;
}

bool FilesAtHand(CMainLoop& shell) {
    return shell.ActiveTakesKeys() && !shell.Active().ShowsTree();
}

void Finish(CMainLoop& shell, bool changed) {
    if (changed) shell.RereadBoth();
    shell.RequestRedraw();
}

void Copy(CMainLoop& shell, Operation op, bool inPlace) {
    if (!FilesAtHand(shell)) return;
    CPanel& panel = shell.Active().Model();
    const entry* current = panel.At(panel.Cursor());
    const Westring own = current && !current->IsParent() ? Westring(current->name) : Westring();
    CTreeDataNotify notify(KnownTree());
    const bool changed = RunCopyCommand(panel, Target(shell), op, inPlace ? &own : nullptr,
                                        Environment(shell, notify));
    Finish(shell, changed);
}

void Delete(CMainLoop& shell, bool byName) {
    if (!FilesAtHand(shell)) return;
    CTreeDataNotify notify(KnownTree());
    const TFileCommandEnv env = Environment(shell, notify);
    CPanel& panel = shell.Active().Model();
    Finish(shell, byName ? RunDeleteNamedCommand(panel, env) : RunDeleteCommand(panel, env));
}

void MakeDirectory(CMainLoop& shell) {
    if (!FilesAtHand(shell)) return;
    CTreeDataNotify notify(KnownTree());
    Westring made;
    const bool changed =
        RunMakeDirectoryCommand(shell.Active().Model(), Environment(shell, notify), made);
    Finish(shell, changed);
    if (!changed) return;
    CPanel& panel = shell.Active().Model();
    const int index = panel.IndexOf(made.Text());
    if (index >= 0) panel.SetCursor(index);
}

} // namespace

void RegisterFileCommands(CCommandTable& t) {
    using namespace Key;
    t.Bind(FKey(5), [](const TCommandCall& c) { Copy(c.shell, Operation::Copy, false); });
    t.Bind(ShiftFKey(5), [](const TCommandCall& c) { Copy(c.shell, Operation::Copy, true); });
    t.Bind(FKey(6), [](const TCommandCall& c) { Copy(c.shell, Operation::Move, false); });
    t.Bind(ShiftFKey(6), [](const TCommandCall& c) { Copy(c.shell, Operation::Move, true); });
    t.Bind(FKey(7), [](const TCommandCall& c) { MakeDirectory(c.shell); });
    t.Bind(FKey(8), [](const TCommandCall& c) { Delete(c.shell, false); });
    t.Bind(ShiftFKey(8), [](const TCommandCall& c) { Delete(c.shell, true); });
}
