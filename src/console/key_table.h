// Keyboard translation, pure functions without any toolkit header: a GDK key
// value (an X keysym number) with the GDK modifier state becomes a program key
// code (key_codes.h). TranslateKeyEvent performs the whole key press/release
// rule set (modifier keys, Break, the table, the Ctrl digit row, the Alt
// character) so the GTK handler only forwards raw values.
#pragma once

#include "console/key_codes.h"

#include <cstdint>

// GDK state bits we look at.
namespace GdkState {
inline constexpr uint32_t Shift = 1;
inline constexpr uint32_t Lock = 2;
inline constexpr uint32_t Control = 4;
inline constexpr uint32_t Mod1 = 8;  // Alt
inline constexpr uint32_t Mod2 = 16; // Num Lock
inline constexpr uint32_t TableMask = Shift | Control | Mod1;
} // namespace GdkState

// Key table lookup: first entry for keyval whose required state equals
// state & (Shift|Control|Mod1), or that takes any state. 0 = no entry
// ('A'..'Z' are looked up as 'a'..'z').
TKeyCode LookupKeyTable(uint32_t keyval, uint32_t gdkState);

// Program modifier bits (Mod::Alt, Ctrl, Shift, NumLock) from a GDK state.
uint32_t ModifiersFromGdkState(uint32_t gdkState);

// The Unicode character of a key value (Latin-1 and 0x01000000+U keysyms;
// 0 for keys without one). Front-ends may pass the toolkit's own answer instead.
char32_t KeyvalToUnicode(uint32_t keyval);

bool IsModifierKeyval(uint32_t keyval);

inline constexpr uint32_t kBreakKeyval = 0xFF6B;

struct TKeyInput {
    uint32_t keyval = 0;
    uint32_t gdkState = 0;        // as reported by GDK (from before the event)
    uint32_t hardwareKeycode = 0; // X key code; 10..19 is the main digit row
    bool press = true;
    char32_t unicode = 0; // the toolkit's keyval-to-Unicode, 0 = compute here
};

enum class KeyAction {
    Ignore,        // a release of an ordinary key
    Break,         // the Break key: advance the break request
    Queue,         // queue a key event {code, modifiers, character}
    ToInputMethod, // no code: let the input method compose it
};

struct TKeyOutcome {
    KeyAction action = KeyAction::Ignore;
    TKeyCode code = 0;
    uint32_t modifiers = 0;      // program modifier bits after this event
    bool modifiersKnown = false; // false for Break and ignored releases
    char32_t character = 0;      // set when Alt is held
};

TKeyOutcome TranslateKeyEvent(const TKeyInput& in);
