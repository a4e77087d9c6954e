// The file a command works on from the panels: the entry under the active
// panel's cursor when it is a file (not a directory, not ".."), as a path.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"

class CMainLoop;

// directory + "/" + name (no doubled slash).
Westring PathIn(const Westring& directory, const wchar_t* name);
bool IsFileEntry(const entry* e);
// The path of the file under the active panel's cursor; false when the
// panel takes no keys or the cursor is not on a file.
bool CurrentFile(CMainLoop& shell, Westring& path);
