// The select / unselect group dialog: one expression field with history,
// Alt+D switching whether directories take part, and the check of the
// expression before the dialog closes. The last accepted expression is kept
// for the life of the process (shared by select and unselect, "*" at first).
#pragma once

#include "foundation/westring.h"
#include "panels/filter.h"
#include "panels/selection.h"

// The dialog title: "Select the files/directories", "Unselect the files" + padding.
Westring SelectGroupTitle(TagMode mode, bool includeDirs);
Westring& LastGroupExpression();

// Asks for an expression; false on Esc. includeDirs is the starting choice
// and comes back as the user left it; filter holds the compiled expression.
[[nodiscard]] bool RunSelectGroupDialog(TagMode mode, bool& includeDirs, CFilter& filter);
