// The Options menu: its toggles (with their check marks), Ctrl+H, the
// confirmations dialog and Save Setup.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "dialogs/confirmations_dialog.h"
#include "dialogs/message_box.h"
#include "foundation/options.h"

namespace {

// The flag an Options item switches (null for other codes).
bool* ToggledFlag(TKeyCode code) {
    // Every code mapped here must also be bound in RegisterOptionCommands, or its menu item shows
    // a check mark but never switches.
    TOptions& o = Options();
    switch (code) {
    case MenuCode::HiddenFiles:
        return &o.Hidden;
    case MenuCode::PathPrompt:
        return &o.PathPrompt;
    case MenuCode::FullScreen:
        return &o.FullScreen;
    case MenuCode::ClockToggle:
        return &o.Clock;
    case MenuCode::TagDirs:
        return &o.TagDirs;
    case MenuCode::ThousandSep:
        return &o.ThousandSep;
    case MenuCode::RetainCount:
        return &o.RetainCount;
    default:
        return nullptr;
    }
}

// Codes that are not toggles do nothing; both views are invalidated since any of these flags can
// change what a panel draws.
void Toggle(CMainLoop& shell, TKeyCode code) {
    bool* flag = ToggledFlag(code);
    if (!flag) return;
    *flag = !*flag;
    // Hidden files change what a read keeps.
    if (code == MenuCode::HiddenFiles) shell.RereadBoth();
    for (int side = 0; side < 2; ++side)
        shell.Panel(side).View().Invalidate();
    shell.RequestRedraw();
}

// A nonzero error from SaveState is shown with the configuration file's name and the error's text.
void SaveSetupFile(CMainLoop& shell) {
    const int err = shell.SaveState();
    if (err != 0)
        MessageBox(Westring(shell.ConfigFile().Text()), Westring(Estring::ErrorText(err).Text()));
}

} // namespace

// Gives the menu its check marks; false for any code that switches no flag.
bool OptionItemChecked(TKeyCode code) {
    const bool* flag = ToggledFlag(code);
    return flag && *flag;
}

void RegisterOptionCommands(CCommandTable& t) {
    using namespace MenuCode;
    const TCommand toggle = [](const TCommandCall& c) { Toggle(c.shell, c.code); };
    for (TKeyCode code :
         {HiddenFiles, PathPrompt, FullScreen, ClockToggle, TagDirs, ThousandSep, RetainCount})
        t.Bind(code, toggle);
    // Ctrl+H does the same as the Hidden Files menu item.
    t.Bind(Key::CtrlLetter('h'),
           [](const TCommandCall& c) { Toggle(c.shell, MenuCode::HiddenFiles); });
    t.Bind(Confirmations, [](const TCommandCall&) { (void)ConfirmationsDialog(); });
    // Shift+F9 and the Save Setup menu item share one command.
    const TCommand save = [](const TCommandCall& c) { SaveSetupFile(c.shell); };
    t.Bind(Key::ShiftFKey(9), save);
    t.Bind(MenuCode::SaveSetup, save);
}
