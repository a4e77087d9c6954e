// File find: Alt+F7 and the Commands menu's "File Find" open the find
// dialog; the shell answers its requests (where to start, taking the
// active panel to a result, drawing the panels again, reading them again
// after files changed).
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "editor/edit_files.h"
#include "find/find_dialog.h"
#include "panels/local_source.h"
#include "panels/location.h"

namespace {

class CShellFindHost : public IFindHost {
public:
    explicit CShellFindHost(CMainLoop& shell) : m_shell(shell) {}

    Westring StartDirectory() override { return m_shell.Active().LocalDirectory(); }

    void GoTo(const Westring& path) override {
        const int slash = path.FindLast(L'/');
        const Westring directory = slash > 0 ? path.Left(slash) : Westring(L"/");
        const Westring name = slash >= 0 ? path.Mid(slash + 1) : path;
        m_shell.Active().ChangeLocation(LocalLocation(directory), name);
        m_shell.FollowTrees();
        m_shell.RequestRedraw();
    }

    void Edit(const Westring& path) override {
        EditWith(EditorChoice::Configured, path);
        m_shell.RereadBoth();
        m_shell.RequestRedraw();
    }

    void Redraw() override { m_shell.Relayout(); }

    void FilesChanged() override {
        m_shell.RereadBoth();
        m_shell.RequestRedraw();
    }

private:
    CMainLoop& m_shell;
};

void FileFind(CMainLoop& shell) {
    CShellFindHost host(shell);
    RunFileFind(host);
    shell.RequestRedraw();
}

} // namespace

void RegisterFindCommands(CCommandTable& t) {
    // The menu item carries the key's code, so this serves both.
    t.Bind(Key::AltFKey(7), [](const TCommandCall& c) { FileFind(c.shell); });
}
