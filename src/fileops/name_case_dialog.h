// The file case dialog and command (Ctrl+C): the Name and Extension modes
// (kept in CaseMod), "Recurse into directories", "Change directories" and
// "Change files" (CaseModRecurse, CaseModDirs, CaseModFiles), then the
// renames with a " Changing file case " window and Esc between entries.
#pragma once

#include "fileops/name_case_change.h"
#include "panels/panel.h"

// The dialog over the settings for `subject` (the shortened name or the
// file count); false on Esc.
[[nodiscard]] bool RunNameCaseDialog(const Westring& subject, TCaseSettings& settings);

// The command over the panel's targets; the panel is re-read afterwards and
// the cursor follows a renamed entry.
void NameCaseCommand(CPanel& panel, IFileChanges& fs, IChangeUi& ui);
