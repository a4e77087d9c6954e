// The file a command works on from the panels: the entry under the active
// panel's cursor when it is a file (not a directory, not ".."), as a path.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"

class CMainLoop;

bool IsFileEntry(const entry* e);
// The path of the file under the active panel's cursor; false when the
// panel takes no keys, the cursor is not on a file, or the panel shows a
// place other than a local directory (members of an archive are to be
// extracted first; that step belongs to the archive layer).
bool CurrentFile(CMainLoop& shell, Westring& path);
// A name typed in a dialog as a path: absolute as it is, otherwise in the
// nearest local directory of the active panel.
Westring TypedPath(CMainLoop& shell, const Westring& name);
