// The user menu: F2 looks for the menu file in the active panel's directory
// and its parents (falling back to the per-user one), Shift+F2 opens the
// per-user one directly; the chosen entry's command lines run for the
// active panel. "Edit User Menu" and "Edit Associations" open the per-user
// menu file and the configuration in the editor; the configuration's lists
// are read again when the editor closes.
#include "shell/command_table.h"
#include "shell/config.h"
#include "shell/main_loop.h"
#include "shell/menus.h"

#include "dialogs/message_box.h"
#include "exec/run_command.h"
#include "exec/template_run.h"
#include "exec/user_menu.h"
#include "exec/user_menu_run.h"
#include "exec/user_menu_show.h"
#include "foundation/text_convert.h"
#include "panels/location.h"

namespace {

std::string ConfigPath(CMainLoop& shell) {
    const Estring& file = shell.ConfigFile();
    return ToStdString(file.IsEmpty() ? DefaultConfigurationPath() : file);
}

std::wstring WideUtf8(const std::string& s) {
    return U32ToWide(Utf8ToU32(s));
}

void RunUserMenu(CMainLoop& shell, bool mainMenu) {
    if (!shell.ActiveTakesKeys()) return;
    const int side = shell.ActiveSide();
    const CPanel& panel = shell.Panel(side).Model();
    const std::string userMenu = UserMenuPath(ConfigPath(shell));
    const std::string path =
        mainMenu ? userMenu
                 : FindMenuFile(ToUtf8String(NearestLocalDirectory(panel.Location())), userMenu);
    std::vector<TMenuMessage> messages;
    MenuStore store;
    const bool loaded = LoadMenuFile(path, panel.At(panel.Cursor()), store, &messages);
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
    t.Bind(MenuCode::EditUserMenu,
           [](const TCommandCall& c) { EditFile(c.shell, UserMenuPath(ConfigPath(c.shell))); });
    t.Bind(MenuCode::EditAssociations, [](const TCommandCall& c) {
        const std::string path = ConfigPath(c.shell);
        EditFile(c.shell, path);
        ReloadConfigurationLists(ToEstring(path));
        c.shell.RereadBoth();
    });
}
