// The everyday file commands: attributes (Ctrl+A), name case (Ctrl+C), date
// and time (the Files menu), information (Ctrl+I), symbolic links
// (Ctrl+Shift+F5) and directory compare (Ctrl+K). Each works on the active
// panel's tagged entries or the entry under the cursor; the commands re-read
// what they changed and the views follow here.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "fileops/attributes_dialog.h"
#include "fileops/file_changes_ui.h"
#include "fileops/file_dates_dialog.h"
#include "fileops/file_info_dialog.h"
#include "fileops/name_case_dialog.h"
#include "fileops/symlink_dialog.h"
#include "foundation/options.h"
#include "panels/dir_compare_dialog.h"
#include "panels/history_popup.h"
#include "panels/location.h"
#include "panels/tree_dialog.h"
#include "shell/menus.h"

namespace {

// A file list on that side (not the tree, not the info view).
bool ShowsFileList(const CFilePanel& panel) {
    return panel.Showing() && panel.Type() == kTypeFiles && !panel.ShowsTree();
}

// The active panel, when a file command can work on it: a visible file list
// of a local directory (archive members are not files of their own).
CFilePanel* CommandPanel(CMainLoop& shell) {
    if (!shell.ActiveTakesKeys() || !ShowsFileList(shell.Active())) return nullptr;
    if (!IsLocal(shell.Active().Model().Location())) return nullptr;
    return &shell.Active();
}

// The command re-read the active panel's model: its view follows, and so
// does the other panel when it shows the same directory.
void FollowChange(CMainLoop& shell) {
    shell.Active().ModelReread();
    if (ShowsFileList(shell.Passive()) &&
        SameLocation(shell.Active().Model().Location(), shell.Passive().Model().Location()))
        shell.Passive().Reread();
    shell.RequestRedraw();
}

using TPanelCommand = void (*)(CPanel&, IFileChanges&, IChangeUi&);

TCommand Changing(TPanelCommand command) {
    return [command](const TCommandCall& c) {
        CFilePanel* panel = CommandPanel(c.shell);
        if (!panel) return;
        CDialogChangeUi ui;
        const CBreakArm arm;
        command(panel->Model(), RealFileChanges(), ui);
        FollowChange(c.shell);
    };
}

void Information(CMainLoop& shell) {
    if (CFilePanel* panel = CommandPanel(shell)) FileInformationCommand(panel->Model());
}

void Compare(CMainLoop& shell) {
    CFilePanel& active = shell.Active();
    CFilePanel& passive = shell.Passive();
    if (!shell.ActiveTakesKeys() || !ShowsFileList(active) || !ShowsFileList(passive)) return;
    // Contents are read only from files of the file system.
    const bool contents = IsLocal(active.Model().Location()) && IsLocal(passive.Model().Location());
    CompareDirectoriesCommand(active.Model(), passive.Model(), contents);
    for (int side = 0; side < 2; ++side)
        shell.Panel(side).View().Invalidate();
}

void Links(CMainLoop& shell) {
    CFilePanel* panel = CommandPanel(shell);
    if (!panel) return;
    TLinkDialogHooks hooks;
    hooks.pickFromTree = [&shell](const Westring& start) -> std::optional<Westring> {
        const auto chosen =
            PickDirectory(shell.Console(), shell.TreeSetup().ShownTree(),
                          std::wstring(start.Text(), static_cast<size_t>(start.Length())));
        if (!chosen) return std::nullopt;
        return Westring(chosen->c_str());
    };
    hooks.pickFromHistory = [] { return DirectoryHistoryPopup(); };
    CDialogChangeUi ui;
    const CBreakArm arm;
    SymlinkCommand(panel->Model(), shell.Passive().Model(), RealFileChanges(), ui, hooks);
    for (int side = 0; side < 2; ++side)
        shell.Panel(side).ModelReread();
    shell.RequestRedraw();
}

} // namespace

void RegisterAttributeCommands(CCommandTable& t) {
    t.Bind(Key::CtrlLetter('a'), Changing(FileAttributesCommand));
    t.Bind(Key::CtrlLetter('c'), Changing(NameCaseCommand));
    t.Bind(MenuCode::FileDate, Changing(FileDateCommand));
    t.Bind(Key::CtrlI, [](const TCommandCall& c) { Information(c.shell); });
    t.Bind(Key::CtrlShiftFKey(5), [](const TCommandCall& c) { Links(c.shell); });
    t.Bind(Key::CtrlLetter('k'), [](const TCommandCall& c) { Compare(c.shell); });
}
