#include "shell/panel_files.h"

#include "shell/main_loop.h"

Westring PathIn(const Westring& directory, const wchar_t* name) {
    Westring path = directory;
    if (path.IsEmpty() || path.Last() != L'/') path.Append(L'/');
    path.Append(name);
    return path;
}

bool IsFileEntry(const entry* e) {
    return e && !e->IsDirectory() && !e->IsParent();
}

bool CurrentFile(CMainLoop& shell, Westring& path) {
    if (!shell.ActiveTakesKeys()) return false;
    CPanel& panel = shell.Active().Model();
    const entry* e = panel.At(panel.Cursor());
    if (!IsFileEntry(e)) return false;
    path = PathIn(panel.Directory(), e->name);
    return true;
}
