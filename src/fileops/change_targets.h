// The entries a file command works on: the tagged entries of the panel in
// panel order, or else the entry under the cursor ("..", which stands for
// the parent, never), and their paths.
#pragma once

#include "panels/panel.h"

#include <string>
#include <vector>

std::vector<entry*> ChangeTargets(CPanel& panel);
// The byte path of an entry of the panel.
std::string EntryPath(const CPanel& panel, const entry& e);
std::string EntryName(const entry& e);
std::string PanelDirectory(const CPanel& panel);
// "%d file%s" for a count of entries.
Westring FileCountText(int count);
