// What a dialog element is offered while a dialog runs: one key or one mouse
// action, with mouse positions already made relative to the dialog's
// interior (the coordinates elements are placed with).
#pragma once

#include "console/key_codes.h"

#include <cstdint>

// Kinds in the order the run loop numbers them.
enum class DialogEventKind : int {
    Key = 1,
    LeftPress = 2,
    LeftDoubleClick = 3,
    LeftRelease = 4,
    LeftDrag = 5,
    RightPress = 6,
    RightRelease = 7,
    Wheel = 8,
    Timeout = 13,
};

struct TDialogEvent {
    DialogEventKind kind = DialogEventKind::Key;
    TKeyCode key = 0;       // Key: the key code
    uint32_t modifiers = 0; // program modifier bits
    char32_t character = 0; // Key: the character of an Alt key, if any
    int x = 0;              // mouse kinds: interior column (may be negative)
    int y = 0;              // mouse kinds: interior line (may be negative)
    int wheel = 0;          // Wheel: +1 up, -1 down

    bool IsLeftMouse() const {
        return kind == DialogEventKind::LeftPress || kind == DialogEventKind::LeftDoubleClick ||
               kind == DialogEventKind::LeftRelease || kind == DialogEventKind::LeftDrag;
    }
};
