// The list of command groups: one line per group.
#include "shell/command_table.h"

void RegisterCommandGroups(CCommandTable& table) {
    RegisterPanelCommands(table);
    RegisterScreenCommands(table);
    RegisterOptionCommands(table);
    RegisterViewCommands(table);
    RegisterEditCommands(table);
    ReserveLaterCommands(table);
}
