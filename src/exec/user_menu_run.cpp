/*
 * Runs the command lines of one menu entry. RunMenuEntry passes each template line to
 * RunCommandLine, which expands it once for the current file or once per tagged file, and RunLine
 * runs each result. A cd line runs nothing: it updates pendingDirectory, which later cd lines
 * build on and which is applied to the panel at the end. The first cancel or non-zero result stops
 * the entry.
 */
#include "exec/user_menu_run.h"

#include "exec/internal_command.h"
#include "foundation/text_convert.h"

#include <cstdlib>

namespace {

struct CMenuRun {
    ICommandHost& host;
    CConsole& console;
    int side;
    const TTemplateContext& context;
    const TMenuExecute& execute;
    TMenuRunResult result;
    // Empty until a cd resolves; after that it is the base for later cd lines.
    std::wstring pendingDirectory;

    // false stops the entry.
    bool RunLine(const std::wstring& line) {
        const size_t b = line.find_first_not_of(L" \t");
        // A blank line counts as success and is not counted as run.
        if (b == std::wstring::npos) return true;
        const std::wstring command = line.substr(b, line.find_last_not_of(L" \t") - b + 1);
        const TInternalCommand internal = ParseInternalCommand(command);
        if (internal.kind == InternalKind::Cd) {
            const char* home = std::getenv("HOME");
            std::wstring target;
            // Each cd is resolved against the previous cd's result, or the panel directory when
            // there is none. A target that does not resolve is ignored, and the entry continues.
            const std::wstring base =
                pendingDirectory.empty() ? host.PanelDirectory(side) : pendingDirectory;
            // Without HOME, "/" is used as the home directory.
            const std::wstring homeWide = U32ToWide(Utf8ToU32(home ? home : "/"));
            if (ResolveCdTarget(internal.argument, base, std::wstring(), homeWide, target))
                pendingDirectory = target;
            return true;
        }
        ++result.commandsRun;
        // A supplied execute callback replaces the built-in execution, including the echoed
        // prompt.
        if (execute) {
            result.lastResult = execute(command);
        } else {
            const std::wstring echo =
                EchoText(host.PanelDirectory(side), command, console.Columns());
            result.lastResult = Execute(host, console, command, side, echo, 0);
        }
        // Any non-zero result stops the remaining lines.
        return result.lastResult == 0;
    }

    // false stops the entry.
    bool RunCommandLine(const std::wstring& templ) {
        std::wstring pre = templ;
        // The pre-pass runs once per template line; a cancel there stops the whole entry.
        int code = ExpandTemplate(pre, nullptr, context, ExpandMode::PrePass);
        if (code == kExpandCancelled) {
            result.cancelled = true;
            return false;
        }
        ITemplatePanel* panel = host.TemplatePanel(side);
        std::vector<std::wstring> tagged;
        if (panel)
            for (int i = 0; i < panel->Count(); ++i)
                if (panel->Tagged(i)) tagged.push_back(panel->Name(i));
        // A per-file template with nothing tagged falls back to one run with the current file's
        // name.
        if (code == kExpandPerFile && tagged.empty()) code = 0;
        if (code != kExpandPerFile) {
            std::wstring name;
            // With no panel or no current name, the full expansion gets no file name.
            const bool has = panel && panel->CurrentName(name);
            std::wstring text = pre;
            if (ExpandTemplate(text, has ? &name : nullptr, context, ExpandMode::Full) ==
                kExpandCancelled) {
                result.cancelled = true;
                return false;
            }
            return RunLine(text);
        }
        // Each tagged name expands a fresh copy of the pre-passed text. Stopping partway leaves
        // the earlier names already run.
        for (const std::wstring& name : tagged) {
            std::wstring text = pre;
            if (ExpandTemplate(text, &name, context, ExpandMode::Full) == kExpandCancelled) {
                result.cancelled = true;
                return false;
            }
            if (!RunLine(text)) return false;
        }
        return true;
    }
};

} // namespace

TMenuRunResult RunMenuEntry(ICommandHost& host, CConsole& console, const MenuEntry& entry, int side,
                            const TTemplateContext& context, const TMenuExecute& execute) {
    // result and pendingDirectory start empty, in declaration order.
    CMenuRun run{host, console, side, context, execute, {}, {}};
    for (const std::wstring& line : entry.commands)
        if (!run.RunCommandLine(line)) break;
    // The newline follows built-in execution only, and only if some command ran.
    if (run.result.commandsRun > 0 && !execute) console.TeletypeWrite("\n");
    // The directory change is applied even after a failure or cancel, and its result is not
    // checked.
    if (!run.pendingDirectory.empty()) (void)host.ChangePanelDirectory(side, run.pendingDirectory);
    return run.result;
}
