// Executing a command: internal commands, echo, the child, the line breaks.
#include "exec/command_executor.h"

#include "console/colours.h"
#include "dialogs/message_box.h"
#include "exec/internal_command.h"
#include "exec/run_command.h"
#include "foundation/estring.h"
#include "foundation/options.h"
#include "foundation/westring.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed by side & 1, so any side value maps to one of the two slots.
std::array<std::wstring, 2> g_previous; // each panel's directory before its last cd

bool IsDirectory(const std::wstring& path) {
    struct stat st;
    return stat(CommandBytes(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::wstring Home() {
    const char* home = std::getenv("HOME");
    Westring w;
    (void)w.FromUtf8(home ? home : "/");
    return std::wstring(w.Text(), static_cast<size_t>(w.Length()));
}

// Every failure shows the same message and returns -1. The previous directory is recorded only
// after the panel has actually moved.
int ChangeDirectory(ICommandHost& host, int side, const std::wstring& argument) {
    const std::wstring current = host.PanelDirectory(side);
    std::wstring target;
    if (!ResolveCdTarget(argument, current, g_previous[static_cast<size_t>(side & 1)], Home(),
                         target) ||
        !IsDirectory(target) || !host.ChangePanelDirectory(side, target)) {
        (void)MessageBox(Westring(L"Invalid directory"));
        return -1;
    }
    g_previous[static_cast<size_t>(side & 1)] = current;
    return 0;
}

void SetVariable(const std::wstring& name, const std::wstring& value) {
    // An existing name is updated in place. The value is stored unexpanded as both Value and
    // Expanded, and it becomes usable even if it was not before.
    const Estring n = Westring(name.c_str()).ToUtf8();
    const Estring v = Westring(value.c_str()).ToUtf8();
    std::vector<TEnvVar>& table = Options().Environment;
    for (TEnvVar& e : table) {
        if (std::string(e.Name.Text()) == n.Text()) {
            e.Value = v;
            e.Expanded = v;
            e.Usable = true;
            return;
        }
    }
    // The value is taken as typed: it is what children get.
    const size_t before = table.empty() ? 0 : table.back().ExpandedSoFar;
    table.push_back({n, v, v, true, before + static_cast<size_t>(v.Length())});
}

int Picker(ICommandHost& host, int side, const std::wstring& arguments) {
    std::wstring chosen;
    // Choosing nothing is not an error and returns 0.
    if (!host.PickDirectory(side, arguments, chosen) || chosen.empty()) return 0;
    return ChangeDirectory(host, side, chosen);
}

int External(ICommandHost& host, CConsole& console, const std::wstring& command, int side,
             const std::wstring& echo, int flags) {
    // If chdir fails, the errno text is shown and -1 returned before the screen changes.
    if (!(flags & kExecNoChdir) && chdir(CommandBytes(host.PanelDirectory(side)).c_str()) != 0) {
        (void)MessageBox(Westring(Estring::ErrorText(errno).Text()));
        return -1;
    }
    host.ShowCommandScreen();
    const uint8_t attr = ColourOf(ColourClass::CommandLine);
    console.SetDefaultAttr(attr);
    const int columns = console.Columns();
    // The echo sits on the second-to-last row, padded to the full width so nothing old shows
    // through. The output starts on the row below it.
    const int line = console.Lines() - 2;
    std::wstring shown = echo.substr(0, static_cast<size_t>(columns));
    shown.resize(static_cast<size_t>(columns), L' ');
    console.WriteString(0, line, shown, attr);
    console.SetCursorPos(0, line + 1);

    // The console title shows the command while it runs and is restored afterwards.
    const std::u32string title = console.Title();
    console.SetTitle(command);
    const int result = RunCommand(console, command);
    console.SetTitle(title);

    int column = 0, row = 0;
    console.GetCursorPos(column, row);
    // Output that stopped mid-line gets a newline first, so the spacing after it is the same
    // either way.
    if (column != 0) console.TeletypeWrite("\n");
    console.TeletypeWrite((flags & kExecBlankLine) ? "\n\n" : "\n");
    host.PanelsChanged();
    return result;
}

} // namespace

std::wstring EchoText(const std::wstring& directory, const std::wstring& command, int columns) {
    std::wstring prompt;
    if (Options().PathPrompt) {
        prompt = directory;
        // For example, 80 columns give a limit of 39. A 50-character directory then keeps its last
        // 36 characters after "...", and '>' follows.
        const size_t limit = static_cast<size_t>(std::max(4, columns / 2 - 1));
        if (prompt.size() > limit) prompt = L"..." + prompt.substr(prompt.size() - (limit - 3));
        prompt += L'>';
    } else {
        prompt = L":>";
    }
    return prompt + command;
}

int Execute(ICommandHost& host, CConsole& console, const std::wstring& command, int side,
            const std::wstring& echo, int flags) {
    // Internal commands never echo or start a child; only InternalKind::None reaches External.
    const TInternalCommand internal = ParseInternalCommand(command);
    switch (internal.kind) {
    case InternalKind::Cd:
        return ChangeDirectory(host, side, internal.argument);
    case InternalKind::Vcd:
        return Picker(host, side, internal.argument);
    case InternalKind::Set:
        SetVariable(internal.name, internal.value);
        return 0;
    case InternalKind::None:
        break;
    }
    return External(host, console, command, side, echo, flags);
}
