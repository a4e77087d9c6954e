// The user menu on the screen: a list of "key  title" lines, submenus marked
// with ">" and opened beside their parent; a key named in the menu chooses
// its entry at once, Enter the highlighted one, Esc leaves.
#pragma once

#include "console/console.h"
#include "exec/user_menu.h"

#include <string>

// One line of the list: the key padded to one more than the widest key, the
// title, and for a submenu spaces up to lineWidth and ">".
std::wstring MenuLineText(const MenuEntry& entry, int widestKey, int lineWidth);

// The chosen entry (never one that opens a submenu); null on Esc. column < 0
// centres the menu.
const MenuEntry* ShowMenu(CConsole& console, const MenuStore& store, const std::wstring& title,
                          int column);
