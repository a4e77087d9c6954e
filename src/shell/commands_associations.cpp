// Associations: Enter (through the command line's open-entry), F3 and F4 ask
// the "[Associations]", "[Viewer Associations]" and "[Editor Associations]"
// lists for the file under the active cursor; the command found is a
// template expanded for that file and run like a typed command. F4 without
// an editor association goes on to the program's editors (commands_edit.cpp).
#include "shell/command_table.h"
#include "shell/main_loop.h"
#include "shell/panel_files.h"

#include "exec/associations.h"
#include "exec/run_command.h"
#include "exec/template_run.h"
#include "panels/location.h"

namespace {

const entry* CurrentFileEntry(CMainLoop& shell) {
    if (!shell.ActiveTakesKeys() || shell.Active().ShowsTree()) return nullptr;
    const CPanel& panel = shell.Active().Model();
    // Members of an archive have no path of their own to give a command.
    if (!IsLocal(panel.Location())) return nullptr;
    const entry* e = panel.At(panel.Cursor());
    if (!IsFileEntry(e)) return nullptr;
    return e;
}

} // namespace

bool RunAssociation(CMainLoop& shell, RuleSection list, const TCommandWrap& wrap) {
    const entry* e = CurrentFileEntry(shell);
    if (!e) return false;
    const std::wstring name(e->name, static_cast<size_t>(e->nameLength));
    CConsole& console = shell.Console();
    const auto command =
        FindAssociation(RuleList(list), *e, [&](const std::vector<std::wstring>& commands) {
            auto chosen = ChooseCommandDialog(console, commands);
            shell.RequestRedraw();
            return chosen;
        });
    if (!command) return !MatchingAssociations(RuleList(list), *e).empty();
    const int side = shell.ActiveSide();
    const std::unique_ptr<ICommandHost> host = MakeShellCommandHost(shell);
    std::wstring text = *command;
    const TTemplateContext context = PanelTemplateContext(*host, console, side);
    if (ExpandTemplate(text, &name, context, ExpandMode::ForFile) != kExpandCancelled) {
        if (wrap) text = wrap(text);
        const std::wstring echo = EchoText(host->PanelDirectory(side), text, console.Columns());
        (void)Execute(*host, console, text, side, echo, kExecBlankLine);
    }
    shell.RequestRedraw();
    return true;
}
