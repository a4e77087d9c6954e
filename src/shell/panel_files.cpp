/*
 * Finds the file a command acts on: the entry under the active panel's cursor, but only when it is
 * a plain file in a local directory. It also turns a typed name into a path.
 */
#include "shell/panel_files.h"

#include "shell/main_loop.h"

#include "panels/location.h"

bool IsFileEntry(const entry* e) {
    return e && !e->IsDirectory() && !e->IsParent();
}

bool CurrentFile(CMainLoop& shell, Westring& path) {
    if (!shell.ActiveTakesKeys()) return false;
    CPanel& panel = shell.Active().Model();
    const entry* e = panel.At(panel.Cursor());
    if (!IsFileEntry(e) || !IsLocal(panel.Location())) return false;
    path = ChildPath(panel.Directory(), e->name);
    return true;
}

Westring TypedPath(CMainLoop& shell, const Westring& name) {
    // Only a leading '/' makes a name absolute.
    if (name.At(0) == L'/') return name;
    return ChildPath(NearestLocalDirectory(shell.Active().Model().Location()), name);
}
