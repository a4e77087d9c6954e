// Keys and menu codes of commands that later parts of the program bring
// (file operations, the command line, viewer, editor, find, archives, the
// desktop). They are taken here so they never reach a panel as typing; a
// group that implements one simply binds it, which replaces the reservation.
#include "shell/command_table.h"
#include "shell/menus.h"

void ReserveLaterCommands(CCommandTable& t) {
    using namespace Key;
    t.Reserve({
        AltFKey(1),
        AltFKey(2),       // drives
        CtrlShiftFKey(9), // synchronise
        MenuCode::Configuration,
        MenuCode::ColoursDialog,
    });
}
