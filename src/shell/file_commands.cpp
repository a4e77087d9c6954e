// The everyday file commands of the panel screen: attributes (Ctrl+A),
// name case (Ctrl+C), date and time (the Files menu), information (Ctrl+I),
// symbolic links (Ctrl+Shift+F5) and directory compare (Ctrl+K). Each works
// on the active panel's tagged entries or the entry under the cursor; the
// commands re-read what they changed and the views follow here.
#include "shell/main_loop.h"

#include "fileops/attributes_dialog.h"
#include "fileops/file_changes_ui.h"
#include "fileops/file_dates_dialog.h"
#include "fileops/file_info_dialog.h"
#include "fileops/name_case_dialog.h"
#include "fileops/symlink_dialog.h"
#include "panels/dir_compare_dialog.h"
#include "panels/history_popup.h"
#include "panels/tree_dialog.h"
#include "shell/menus.h"

#include <cwchar>

namespace {

constexpr TKeyCode kCtrlA = 0x1, kCtrlC = 0x3, kCtrlI = 0x10102, kCtrlK = 0xB,
                   kCtrlShiftF5 = 0x30062;

} // namespace

bool CMainLoop::ShowsFileList(int side) {
    CFilePanel& p = Panel(side);
    return p.Showing() && p.Type() == kTypeFiles && !p.ShowsTree();
}

void CMainLoop::FollowModelRead(int side) {
    Panel(side).ModelReread();
    // The other panel may show the same directory: it reads the change too.
    const Westring& here = Panel(side).Model().Directory();
    const Westring& there = Panel(1 - side).Model().Directory();
    if (ShowsFileList(1 - side) && std::wcscmp(here.Text(), there.Text()) == 0)
        Panel(1 - side).Reread();
    m_redrawAll = true;
}

bool CMainLoop::DispatchFileCommand(TKeyCode code) {
    if (code != kCtrlA && code != kCtrlC && code != kCtrlI && code != kCtrlK &&
        code != kCtrlShiftF5 && code != MenuCode::FileDate)
        return false;
    if (!ShowsFileList(m_active)) return true;
    CPanel& panel = Active().Model();
    CDialogChangeUi ui;
    CBreakArm arm;
    switch (code) {
    case kCtrlA:
        FileAttributesCommand(panel, RealFileChanges(), ui);
        FollowModelRead(m_active);
        break;
    case kCtrlC:
        NameCaseCommand(panel, RealFileChanges(), ui);
        FollowModelRead(m_active);
        break;
    case MenuCode::FileDate:
        FileDateCommand(panel, RealFileChanges(), ui);
        FollowModelRead(m_active);
        break;
    case kCtrlI:
        FileInformationCommand(panel);
        break;
    case kCtrlK:
        CompareDirectories();
        break;
    case kCtrlShiftF5:
        MakeSymlinks();
        break;
    default:
        break;
    }
    return true;
}

void CMainLoop::CompareDirectories() {
    if (!ShowsFileList(1 - m_active)) return;
    CompareDirectoriesCommand(Active().Model(), Passive().Model(), true);
    for (int side = 0; side < 2; ++side)
        Panel(side).View().Invalidate();
}

void CMainLoop::MakeSymlinks() {
    TLinkDialogHooks hooks;
    hooks.pickFromTree = [this](const Westring& start) -> std::optional<Westring> {
        const auto chosen =
            PickDirectory(m_console, m_treeSetup.ShownTree(),
                          std::wstring(start.Text(), static_cast<size_t>(start.Length())));
        if (!chosen) return std::nullopt;
        return Westring(chosen->c_str());
    };
    hooks.pickFromHistory = [] { return DirectoryHistoryPopup(); };
    CDialogChangeUi ui;
    SymlinkCommand(Active().Model(), Passive().Model(), RealFileChanges(), ui, hooks);
    for (int side = 0; side < 2; ++side)
        Panel(side).ModelReread();
    m_redrawAll = true;
}
