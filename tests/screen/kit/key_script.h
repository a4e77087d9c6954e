// Key scripts for screen tests: text like "<F7>newdir<Enter><Alt-X>" turned
// into the key events the GTK front-end would queue. Plain characters (UTF-8)
// are typed as themselves; <Name> is a named key, optionally prefixed with
// Shift-, Ctrl- and Alt- in any order (<Ctrl-Shift-Left>, <Alt-x>, <Ctrl-1>);
// <lt> is a literal "<"; <0x1003B> queues that code as it is. Combinations are
// resolved through the real key table, so a script exercises the same codes
// the program gets from the keyboard.
#pragma once

#include "console/console.h"

#include <string>
#include <string_view>
#include <vector>

struct TScriptKey {
    TKeyCode code = 0;
    uint32_t modifiers = 0;
    char32_t character = 0;
};

// Parse a script; on an unknown name or a combination without a code,
// returns false and describes the problem in *error.
[[nodiscard]] bool ParseKeyScript(std::string_view script, std::vector<TScriptKey>& keys,
                                  std::string* error);
