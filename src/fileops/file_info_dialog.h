// The "File Information" window (Ctrl+I): the name, then the label and value
// rows of file_info.h; one window per target in turn, Esc stops.
#pragma once

#include "fileops/file_info.h"
#include "panels/panel.h"

// Shows the rows for path; the key that closed the window (13 or 27), or 0
// when the file could not be examined (nothing is shown).
int ShowFileInformation(const std::string& path, bool thousandSep);

void FileInformationCommand(CPanel& panel);
