// The user menu: F2 looks for the menu file in the active panel's directory
// and its parents (falling back to the per-user one), Shift+F2 opens the
// per-user one directly; while the user has none, the menu shipped with the
// program is shown. The chosen entry's command lines run for the active
// panel. "Edit User Menu" and "Edit Associations" open the per-user menu
// file (first a copy of the shipped one, when there is none) and the
// configuration in the editor; the configuration's lists are read again
// when the editor closes.
#include "shell/command_table.h"
#include "shell/config.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/startup.h"

#include "dialogs/message_box.h"
#include "exec/run_command.h"
#include "exec/template_run.h"
#include "exec/user_menu.h"
#include "exec/user_menu_run.h"
#include "exec/user_menu_show.h"
#include "foundation/replace_file.h"
#include "foundation/text_convert.h"
#include "panels/location.h"

#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ConfigPath(CMainLoop& shell) {
    const Estring& file = shell.ConfigFile();
    return ToStdString(file.IsEmpty() ? DefaultConfigurationPath() : file);
}

std::wstring WideUtf8(const std::string& s) {
    return U32ToWide(Utf8ToU32(s));
}

// The menu installed with the program ("ox.mnu" in the shared directory).
std::string SharedMenuFile() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return ox::FindSharedFile(std::string(buffer, static_cast<size_t>(n)), "ox.mnu");
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A first "Edit User Menu" starts from a copy of the shipped menu.
void CopySharedMenu(const std::string& userMenu) {
    if (Exists(userMenu)) return;
    const std::string shared = SharedMenuFile();
    std::ifstream in(shared, std::ios::binary);
    if (shared.empty() || !in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t slash = userMenu.rfind('/');
    if (slash != std::string::npos && slash > 0)
        (void)mkdir(userMenu.substr(0, slash).c_str(), 0700);
    if (const int error = ReplaceFileContents(ToEstring(userMenu), text))
        MessageBox(L"Unable to create the user menu",
                   ToWestring(WideUtf8(userMenu + ": " + strerror(error))));
}

void RunUserMenu(CMainLoop& shell, bool mainMenu) {
    // With the panels hidden (Ctrl+O) the menu still works on the active
    // file panel, as the command line does.
    const int side = shell.ActiveSide();
    const bool hiddenFiles = shell.PanelsHidden() && shell.Panel(side).Type() == kTypeFiles;
    if (!shell.ActiveTakesKeys() && !hiddenFiles) return;
    const CPanel& panel = shell.Panel(side).Model();
    const std::string userMenu = UserMenuPath(ConfigPath(shell));
    const std::string path =
        mainMenu ? userMenu
                 : FindMenuFile(ToUtf8String(NearestLocalDirectory(panel.Location())), userMenu);
    std::vector<TMenuMessage> messages;
    MenuStore store;
    bool loaded = LoadMenuFile(path, panel.At(panel.Cursor()), store, &messages);
    if (!loaded && path == userMenu && !Exists(userMenu)) {
        const std::string shared = SharedMenuFile();
        loaded =
            !shared.empty() && LoadMenuFile(shared, panel.At(panel.Cursor()), store, &messages);
    }
    for (const TMenuMessage& m : messages)
        MessageBox(ToWestring(m.text), ToWestring(m.detail));
    if (!loaded || store.entries.empty()) {
        shell.RequestRedraw();
        return;
    }
    const MenuEntry* chosen = ShowMenu(shell.Console(), store, L"User  Menu", -1);
    shell.RequestRedraw();
    if (!chosen) return;
    const std::unique_ptr<ICommandHost> host = MakeShellCommandHost(shell);
    const TTemplateContext context = PanelTemplateContext(*host, shell.Console(), side);
    (void)RunMenuEntry(*host, shell.Console(), *chosen, side, context);
}

void EditFile(CMainLoop& shell, const std::string& path) {
    if (ExecHooks().edit) ExecHooks().edit(WideUtf8(path));
    shell.RequestRedraw();
}

} // namespace

void RegisterUserMenuCommands(CCommandTable& t) {
    t.Bind(Key::FKey(2), [](const TCommandCall& c) { RunUserMenu(c.shell, false); });
    t.Bind(Key::ShiftFKey(2), [](const TCommandCall& c) { RunUserMenu(c.shell, true); });
    t.Bind(MenuCode::EditUserMenu, [](const TCommandCall& c) {
        const std::string userMenu = UserMenuPath(ConfigPath(c.shell));
        CopySharedMenu(userMenu);
        EditFile(c.shell, userMenu);
    });
    t.Bind(MenuCode::EditAssociations, [](const TCommandCall& c) {
        const std::string path = ConfigPath(c.shell);
        EditFile(c.shell, path);
        ReloadConfigurationLists(ToEstring(path));
        c.shell.RereadBoth();
    });
}
