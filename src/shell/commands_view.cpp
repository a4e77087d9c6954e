// The view commands: F3 shows the file under the active panel's cursor in
// the viewer (Alt+Up and Alt+Down there step to the files before and after
// it in the panel, and the cursor follows), Alt+F3 uses the alternate
// viewer, Shift+F3 asks for the name of a file to view.
#include "shell/command_table.h"
#include "shell/main_loop.h"
#include "shell/panel_files.h"

#include "panels/location.h"
#include "shell/archive_commands.h"
#include "viewer/view_files.h"

namespace {

// The files of a panel, in the order it shows them.
class CPanelFiles : public IViewerFileList {
public:
    explicit CPanelFiles(CPanel& panel) : m_panel(panel) {}
    bool Step(int direction, Westring& path) override {
        for (int i = m_panel.Cursor() + direction; i >= 0 && i < m_panel.Count(); i += direction) {
            const entry* e = m_panel.At(i);
            if (!IsFileEntry(e)) continue;
            m_panel.SetCursor(i);
            path = ChildPath(m_panel.Directory(), e->name);
            return true;
        }
        return false;
    }

private:
    CPanel& m_panel;
};

void ViewCurrent(CMainLoop& shell, ViewerChoice choice) {
    if (!shell.ActiveTakesKeys()) return;
    CPanel& panel = shell.Active().Model();
    // A member of an archive is viewed through a temporary copy.
    if (IsFileEntry(panel.At(panel.Cursor())) &&
        ArchiveMemberHook(shell, choice == ViewerChoice::Configured ? MemberUse::View
                                                                    : MemberUse::ViewAlternate))
        return;
    // A viewer association comes before the program's own viewers.
    if (choice == ViewerChoice::Configured &&
        RunAssociation(shell, RuleSection::ViewerAssociations))
        return;
    Westring path;
    if (!CurrentFile(shell, path)) return;
    CPanelFiles files(panel);
    ViewWith(choice, path, &files);
    shell.RequestRedraw();
}

void ViewNamed(CMainLoop& shell) {
    Westring name;
    if (!AskFileToView(name)) return;
    const Westring path = TypedPath(shell, name);
    ViewFiles(path, nullptr);
    shell.RequestRedraw();
}

} // namespace

void RegisterViewCommands(CCommandTable& t) {
    t.Bind(Key::F3, [](const TCommandCall& c) { ViewCurrent(c.shell, ViewerChoice::Configured); });
    t.Bind(Key::AltFKey(3),
           [](const TCommandCall& c) { ViewCurrent(c.shell, ViewerChoice::Alternate); });
    t.Bind(Key::ShiftFKey(3), [](const TCommandCall& c) { ViewNamed(c.shell); });
}
