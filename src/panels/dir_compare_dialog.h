// The " Directory Compare " dialog and the compare command over two panels.
// The dialog edits the rules kept in the settings (CMPTime, CMPSize,
// CMPUnmatched, CMPContents, CMPMask); the mask is checked before it closes
// ("Error in Mask expression"). The command compares the active panel with
// the other one, reading both files for "Compare Contents" with Esc and a
// progress window, and says "No files meet the specified conditions" when
// nothing differs.
#pragma once

#include "panels/dir_compare.h"
#include "panels/panel.h"

// Shows the dialog over the settings; false on Esc. With contentsOffered
// false (an archive on either side) "Compare Contents" is off and disabled.
[[nodiscard]] bool RunCompareDialog(bool contentsOffered, CFilter& mask);

// Compares active with other using the settings; redrawing is the caller's.
CompareOutcome CompareDirectoryPanels(CPanel& active, CPanel& other, const TCompareRules& rules,
                                      const CFilter& mask);

// The whole command: dialog, compare, message.
void CompareDirectoriesCommand(CPanel& active, CPanel& other, bool contentsOffered);
