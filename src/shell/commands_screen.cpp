// The screen commands: the pull-down menu, help, the line and column
// switches, the panels hidden over the output screen (Ctrl+O), quit.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "dialogs/help_viewer.h"
#include "dialogs/message_box.h"
#include "foundation/options.h"

namespace {

constexpr int kPanelScreenHelpTopic = 1; // the contents

void RunMenu(CMainLoop& shell, bool reopen) {
    // The second argument tells the menu whether the right panel is active. A result of 0 means
    // nothing was chosen. Anything else is dispatched as if it had been pressed, with an empty
    // mouse record.
    const TKeyCode chosen = shell.Menu().Run(reopen, shell.ActiveSide() == 1);
    if (chosen != 0) shell.Dispatch(chosen, TMouseRecord{});
}

void SwitchLines(CMainLoop& shell) {
    const int configured = Options().Lines;
    const int now = shell.Console().Lines();
    int next;
    // From 25 lines it goes to 50 when the configured height is 25 or less, else to the configured
    // height capped at 50 (43 gives 43). From 50 it goes to the configured height when that is
    // above 50, else to 25. Other heights go to 50 if below it, else to 25.
    if (now == 25)
        next = configured <= 25 ? 50 : std::min(configured, 50);
    else if (now == 50)
        next = configured <= 50 ? 25 : configured;
    else
        next = now < 50 ? 50 : 25;
    shell.ApplySize(shell.Console().Columns(), next);
}

void SwitchColumns(CMainLoop& shell) {
    const int configured = Options().Columns;
    const int now = shell.Console().Columns();
    int next;
    // From 132 columns it goes to the configured width only when that is above 80 and not 132 (100
    // gives 100), else to 80.
    if (now == 80)
        next = 132;
    else if (now == 132)
        next = (configured == 132 || configured <= 80) ? 80 : configured;
    else
        next = 80;
    shell.ApplySize(next, shell.Console().Lines());
}

void Quit(CMainLoop& shell) {
    // The question is asked only when the kConfirmQuit bit is clear, and only 'y' or 'Y' goes on.
    if ((Options().Confirmations & kConfirmQuit) == 0) {
        const int answer =
            MessageBox(L"Are you sure you want to exit OX/L ?", Westring(), kMbOkCancel);
        if (answer != 'y' && answer != 'Y') return;
    }
    shell.RequestQuit();
}

} // namespace

void RegisterScreenCommands(CCommandTable& t) {
    const TCommand menu = [](const TCommandCall& c) { RunMenu(c.shell, false); };
    t.Bind(Key::F9, menu);
    t.Bind(Key::CtrlLetter('n'), menu);
    t.Bind(Key::ShiftFKey(10), [](const TCommandCall& c) { RunMenu(c.shell, true); });
    t.Bind(Key::F1, [](const TCommandCall&) { ShowHelp(kPanelScreenHelpTopic); });
    t.Bind(Key::AltFKey(9), [](const TCommandCall& c) { SwitchLines(c.shell); });
    t.Bind(Key::AltShiftFKey(9), [](const TCommandCall& c) { SwitchColumns(c.shell); });
    t.Bind(Key::CtrlLetter('o'),
           [](const TCommandCall& c) { c.shell.SetPanelsHidden(!c.shell.PanelsHidden()); });
    t.Bind(Key::F10, [](const TCommandCall& c) { Quit(c.shell); });
}
