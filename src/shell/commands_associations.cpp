// Associations: Enter (through the command line's open-entry), F3 and F4 ask
// the "[Associations]", "[Viewer Associations]" and "[Editor Associations]"
// lists for the file under the active cursor; the command found is a
// template expanded for that file and run like a typed command. F4 without
// an editor association opens the program's editor.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "exec/associations.h"
#include "exec/run_command.h"
#include "exec/template_run.h"
#include "panels/location.h"

namespace {

std::wstring Wide(const Westring& w) {
    return std::wstring(w.Text(), static_cast<size_t>(w.Length()));
}

const entry* CurrentFile(CMainLoop& shell) {
    if (!shell.ActiveTakesKeys() || shell.Active().ShowsTree()) return nullptr;
    const CPanel& panel = shell.Active().Model();
    const entry* e = panel.At(panel.Cursor());
    if (!e || e->IsDirectory() || e->IsParent()) return nullptr;
    return e;
}

void EditCurrent(CMainLoop& shell) {
    const entry* e = CurrentFile(shell);
    if (!e || RunAssociation(shell, RuleSection::EditorAssociations)) return;
    if (ExecHooks().edit) {
        ExecHooks().edit(Wide(ChildPath(shell.Active().Model().Directory(), e->name)));
        shell.RequestRedraw();
    }
}

} // namespace

bool RunAssociation(CMainLoop& shell, RuleSection list, const TCommandWrap& wrap) {
    const entry* e = CurrentFile(shell);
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

void RegisterAssociationCommands(CCommandTable& t) {
    t.Bind(Key::FKey(4), [](const TCommandCall& c) { EditCurrent(c.shell); });
}
