// The binding table of the panel screen: key codes and menu codes (the
// menus hand back codes of the same kind) mapped to commands. Each command
// group registers its bindings from a file of its own (commands_*.cpp)
// through one registration function listed in command_groups.cpp; the main
// loop looks every code up here after the quick search and the tree have had
// their turn. Keys of commands that are not built yet are reserved: taken
// (so they never reach the panel as typing) and doing nothing, until a group
// binds them.
// Invariant: a code has at most one real command; a second Bind of the same
// code is refused and remembered as a conflict.
#pragma once

#include "console/console.h"
#include "exec/command_executor.h"
#include "panels/filter_rule.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

class CMainLoop;

// Codes of the shell's own, dispatched like keys but produced by no key or
// menu (0x1FFF00 and up stays clear of the menus' 0x100000 + n).
namespace ShellCode {
// Open the entry under the active panel's cursor (Enter on an empty command
// line, a double click, a quick search that asks for it).
inline constexpr TKeyCode OpenEntry = 0x1FFF00;
} // namespace ShellCode

// What a command is called with: the shell (panels, console, layout), the
// code that chose it, and the key's modifiers and character (zero for menu
// choices).
struct TCommandCall {
    CMainLoop& shell;
    TKeyCode code;
    const TMouseRecord& key;
};
using TCommand = std::function<void(const TCommandCall&)>;

class CCommandTable {
public:
    // Binds a code; false (and a conflict recorded) when another command
    // already has it. A reserved code is simply taken over.
    bool Bind(TKeyCode code, TCommand command);
    // Binds first..last (inclusive) to one command, which finds its offset
    // as call.code - first.
    bool BindRange(TKeyCode first, TKeyCode last, const TCommand& command);
    // Keys of commands to come: they do nothing, but are taken. A code that
    // is already bound stays as it is.
    void Reserve(std::initializer_list<TKeyCode> codes);

    // The command of a code; null when nothing is bound (a reserved code
    // gives a command that does nothing).
    const TCommand* Find(TKeyCode code) const;
    bool IsReserved(TKeyCode code) const;
    // Codes that two groups tried to bind (empty in a sound program).
    const std::vector<TKeyCode>& Conflicts() const { return m_conflicts; }
    size_t Size() const { return m_bindings.size(); }

private:
    struct TBinding {
        TCommand command;
        bool reserved = false;
    };
    std::unordered_map<TKeyCode, TBinding> m_bindings;
    std::vector<TKeyCode> m_conflicts;
};

// The command groups. Each one lives in its own commands_*.cpp; a new group
// adds its file and one line to RegisterCommandGroups (command_groups.cpp).
void RegisterPanelCommands(CCommandTable& table);
void RegisterScreenCommands(CCommandTable& table);
void RegisterOptionCommands(CCommandTable& table);
void RegisterFileCommands(CCommandTable& table);
void RegisterViewCommands(CCommandTable& table);
void RegisterArchiveCommands(CCommandTable& table);
void RegisterEditCommands(CCommandTable& table);
void RegisterAttributeCommands(CCommandTable& table);
void RegisterExecCommands(CCommandTable& table);
void RegisterFindCommands(CCommandTable& table);
void RegisterUserMenuCommands(CCommandTable& table);
void RegisterDesktopCommands(CCommandTable& table);
void ReserveLaterCommands(CCommandTable& table);
// Every group, in the order above; the reserved keys come last.
void RegisterCommandGroups(CCommandTable& table);
// Enter on an empty command line for a directory (or the tree): true when
// the panel took it (commands_panels.cpp).
bool OpenPanelEntry(CMainLoop& shell);
// The hooks through which other parts run commands for this shell (the
// "$view" command, external viewers); null clears them (commands_exec.cpp).
void SetUpCommandHooks(CMainLoop* shell);
// The executor's view of this shell's panels and screen; the panels come
// back when it is destroyed (commands_exec.cpp).
std::unique_ptr<ICommandHost> MakeShellCommandHost(CMainLoop& shell);
// Runs the association of the file under the active cursor from one of the
// three lists, its command expanded for that file (wrap, when given, wraps
// it for a separate session). False when no association applies, so the
// caller does what it does without one (commands_associations.cpp).
using TCommandWrap = std::function<std::wstring(const std::wstring&)>;
bool RunAssociation(CMainLoop& shell, RuleSection list, const TCommandWrap& wrap = {});
// The check mark of an Options menu item (commands_options.cpp).
bool OptionItemChecked(TKeyCode code);
