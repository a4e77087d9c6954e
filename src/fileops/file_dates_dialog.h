// The file date and time dialog and command ("File Date/Time"): day, month
// and year in the configured date order, hours, minutes and seconds, and in
// 12-hour mode am or pm; "Invalid date" keeps the dialog open.
#pragma once

#include "fileops/file_dates.h"
#include "panels/panel.h"

// The dialog for `subject`; false on Esc. fields come back as typed.
[[nodiscard]] bool RunFileDateDialog(const Westring& subject, int timeMode, int dateOrder,
                                     TDateFields& fields, time_t& chosen);

// The command over the panel's targets; the panel is re-read afterwards.
void FileDateCommand(CPanel& panel, IFileChanges& fs, IChangeUi& ui);
