// The command line's commands: Enter runs the typed line (Alt+Enter in a
// separate session) or, on an empty line, opens the entry under the cursor
// (a directory, or an executable file run by its own name); Ctrl+Enter puts
// the entry's name on the line, Ctrl+E and Ctrl+X step through the command
// history, Alt+F8 picks from it; PgUp on the output screen (panels hidden
// with Ctrl+O) opens the scroll-back viewer. The shell's panels and screen
// reach the executor through CShellCommandHost.
#include "shell/command_table.h"
#include "shell/main_loop.h"

#include "dialogs/message_box.h"
#include "editor/edit_files.h"
#include "exec/command_executor.h"
#include "exec/panel_template.h"
#include "exec/run_command.h"
#include "exec/scrollback_viewer.h"
#include "exec/shell_quote.h"
#include "exec/template_run.h"
#include "foundation/options.h"
#include "foundation/text_convert.h"
#include "panels/history.h"
#include "panels/history_popup.h"
#include "panels/tree_dialog.h"
#include "shell/shell_command_host.h"
#include "viewer/view_files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The command wrapped for a separate session: Background with '!' standing
// for the command, or the prefix, a blank and the command.
std::wstring SeparateSession(const std::wstring& command) {
    const Estring& prefix = Options().Background;
    Westring wide;
    (void)wide.FromUtf8(prefix);
    std::wstring p = ToWstring(wide);
    const size_t bang = p.find(L'!');
    if (bang == std::wstring::npos) return p + L" " + command;
    return p.replace(bang, 1, command);
}

void RunLine(CMainLoop& shell, std::wstring command, bool separate) {
    const size_t b = command.find_first_not_of(L" \t");
    if (b == std::wstring::npos) return;
    command = command.substr(b, command.find_last_not_of(L" \t") - b + 1);
    Histories().AddCommand(Westring(command.c_str()), true);
    if (separate) command = SeparateSession(command);
    const int side = shell.ActiveSide();
    CShellCommandHost host(shell);
    const std::wstring echo =
        EchoText(host.PanelDirectory(side), command, shell.Console().Columns());
    (void)RunTemplate(host, shell.Console(), command, side, echo, false);
    shell.RequestRedraw();
}

bool IsExecutableFile(const std::wstring& path) {
    struct stat st;
    const std::string bytes = CommandBytes(path);
    return stat(bytes.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

// Enter on an empty command line: a directory is entered; a file with an
// execute bit runs by its own name.
void OpenEntry(CMainLoop& shell, bool separate) {
    if (OpenPanelEntry(shell) || !shell.ActiveTakesKeys()) return;
    if (RunAssociation(shell, RuleSection::Associations,
                       separate ? SeparateSession : TCommandWrap()))
        return;
    const CPanel& panel = shell.Active().Model();
    const entry* e = panel.At(panel.Cursor());
    if (!e || e->IsDirectory()) return;
    const std::wstring name(e->name, static_cast<size_t>(e->nameLength));
    std::wstring dir = ToWstring(panel.Directory());
    if (dir.empty() || dir.back() != L'/') dir += L'/';
    if (!IsExecutableFile(dir + name)) return;
    std::wstring command = L"./" + QuoteForShell(name);
    if (separate) command = SeparateSession(command);
    CShellCommandHost host(shell);
    const int side = shell.ActiveSide();
    const std::wstring echo =
        EchoText(host.PanelDirectory(side), command, shell.Console().Columns());
    (void)Execute(host, shell.Console(), command, side, echo, kExecBlankLine);
    shell.RequestRedraw();
}

void Enter(CMainLoop& shell, bool separate) {
    if (!shell.CommandLine().Empty()) {
        const std::wstring command = shell.CommandLine().Text();
        shell.CommandLine().Clear();
        RunLine(shell, command, separate);
        return;
    }
    OpenEntry(shell, separate);
}

void InsertCurrentName(CMainLoop& shell) {
    if (!shell.ActiveTakesKeys()) return;
    const CPanel& panel = shell.Active().Model();
    const entry* e = panel.At(panel.Cursor());
    if (!e) return;
    shell.CommandLine().Insert(
        QuoteForShell(std::wstring(e->name, static_cast<size_t>(e->nameLength))) + L" ");
}

void StepHistory(CMainLoop& shell, int step) {
    std::vector<std::wstring> commands;
    for (const Westring& c : Histories().Commands())
        commands.push_back(ToWstring(c));
    (void)shell.CommandLine().StepHistory(commands, step);
}

void HistoryPopup(CMainLoop& shell) {
    const THistoryResult r = CommandHistoryPopup(Options().MaxFieldHist);
    shell.RequestRedraw();
    switch (r.pick) {
    case HistoryPick::None:
        return;
    case HistoryPick::Copied:
        shell.CommandLine().SetText(ToWstring(r.command));
        return;
    case HistoryPick::Chosen:
    case HistoryPick::ChosenShifted:
        shell.CommandLine().Clear();
        RunLine(shell, ToWstring(r.command), r.pick == HistoryPick::ChosenShifted);
        return;
    }
}

CMainLoop* g_shell = nullptr;

// The configured external viewer or editor: its command, a template, on the file.
void RunExternalTool(const Estring& command, const Westring& file) {
    if (g_shell) RunFileCommand(*g_shell, command, file);
}

} // namespace

void RegisterExecCommands(CCommandTable& t) {
    t.Bind(Key::Enter, [](const TCommandCall& c) { Enter(c.shell, false); });
    t.Bind(Key::AltEnter, [](const TCommandCall& c) { Enter(c.shell, true); });
    t.Bind(ShellCode::OpenEntry, [](const TCommandCall& c) { OpenEntry(c.shell, false); });
    t.Bind(Key::CtrlEnter, [](const TCommandCall& c) { InsertCurrentName(c.shell); });
    t.Bind(Key::CtrlLetter('e'), [](const TCommandCall& c) { StepHistory(c.shell, -1); });
    t.Bind(Key::CtrlLetter('x'), [](const TCommandCall& c) { StepHistory(c.shell, +1); });
    t.Bind(Key::AltFKey(8), [](const TCommandCall& c) { HistoryPopup(c.shell); });
    t.Bind(Key::PgUp, [](const TCommandCall& c) {
        if (!c.shell.PanelsHidden()) {
            c.shell.PanelKey(c.code, c.key);
            return;
        }
        CScrollBackViewer(c.shell.Console()).Run();
        c.shell.RequestRedraw();
    });
}

std::unique_ptr<ICommandHost> MakeShellCommandHost(CMainLoop& shell) {
    return std::make_unique<CShellCommandHost>(shell);
}

void SetUpCommandHooks(CMainLoop* shell) {
    g_shell = shell;
    if (!shell) {
        ExecHooks() = TExecHooks{};
        SetExternalViewerRunner({});
        SetExternalEditorRunner({});
        return;
    }
    ExecHooks().view = [](const std::wstring& file) {
        (void)ViewFiles(Westring(file.c_str()), nullptr);
    };
    ExecHooks().edit = [](const std::wstring& file) { EditFile(Westring(file.c_str())); };
    // An external viewer's or editor's command is a template for the file.
    SetExternalViewerRunner(RunExternalTool);
    SetExternalEditorRunner(RunExternalTool);
}

void RunFileCommand(CMainLoop& shell, const Estring& command, const Westring& file) {
    Westring templ;
    (void)templ.FromUtf8(command);
    CShellCommandHost host(shell);
    const int side = shell.ActiveSide();
    std::wstring text = ToWstring(templ);
    const std::wstring name = ToWstring(file);
    const TTemplateContext context = PanelTemplateContext(host, shell.Console(), side);
    if (ExpandTemplate(text, &name, context, ExpandMode::ForFile) == kExpandCancelled) return;
    const std::wstring echo = EchoText(host.PanelDirectory(side), text, shell.Console().Columns());
    // Inside an archive there is no directory of the panel to change to.
    const int flags =
        kExecBlankLine | (IsLocal(shell.Panel(side).Model().Location()) ? 0 : kExecNoChdir);
    (void)Execute(host, shell.Console(), text, side, echo, flags);
    shell.RequestRedraw();
}
