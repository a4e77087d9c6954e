// The list of command groups: one line per group.
#include "shell/command_table.h"

void RegisterCommandGroups(CCommandTable& table) {
    RegisterPanelCommands(table);
    RegisterScreenCommands(table);
    RegisterOptionCommands(table);
    RegisterFileCommands(table);
    RegisterViewCommands(table);
    RegisterArchiveCommands(table);
    RegisterEditCommands(table);
    RegisterAttributeCommands(table);
    RegisterExecCommands(table);
    RegisterFindCommands(table);
    RegisterUserMenuCommands(table);
    RegisterDesktopCommands(table);
    // Reserving comes after every group, so it only claims codes that no group has bound. Reserve
    // never overwrites a binding, and a group would simply have taken over a reserved code in any
    // case.
    ReserveLaterCommands(table);
}
