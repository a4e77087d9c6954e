// What a key typed while a child program runs sends to it: the program key
// code (console/key_codes.h) becomes the bytes a terminal sends. A pure
// table; the clipboard paste key asks the caller to paste instead.
#pragma once

#include "console/key_codes.h"

#include <string>
#include <string_view>

enum class KeySend { Nothing, Bytes, Paste };

struct TKeyBytes {
    KeySend action = KeySend::Nothing;
    std::string bytes;
};

// applicationCursor: the child switched the cursor keys to application mode
// (ESC O instead of ESC [ before the arrows, Home and End).
TKeyBytes TerminalKeyBytes(TKeyCode code, bool applicationCursor);

// A character from the input method, as UTF-8.
std::string CharacterBytes(char32_t ch);

// Clipboard text as typed input: UTF-8, line ends as CR (what Enter sends);
// with bracketed paste on, wrapped in ESC [200~ ... ESC [201~, and an end
// marker inside the text is removed so the text cannot end the paste early.
std::string PasteBytes(std::u32string_view text, bool bracketed);
