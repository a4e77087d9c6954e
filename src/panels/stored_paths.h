// Stored paths: ten directory slots (the `d0`..`d9` keys of the settings)
// that Ctrl+Shift+keypad digit fills and Ctrl+keypad digit goes to, and the
// " Stored Paths " list of Alt+F5. Changing a panel's directory is the
// caller's business, handed in as a hook, so this file knows no panel.
#pragma once

#include "foundation/westring.h"

#include <functional>
#include <string>

struct TStoredPathHooks {
    std::function<Westring()> currentDirectory;
    // True when the active panel now shows the directory.
    std::function<bool(const Westring&)> changeDirectory;
};

// Slot text of the list: "%d - " and the path cut to width, or "Empty".
std::u32string StoredPathLine(int slot, int width);
void StorePath(int slot, const Westring& directory);
// Changes to slot's directory (expanded); an empty slot does nothing and
// returns true; a failed change shows "Invalid Directory".
bool GoToStoredPath(int slot, const TStoredPathHooks& hooks);
// The Alt+F5 list.
void StoredPathsDialog(const TStoredPathHooks& hooks);
