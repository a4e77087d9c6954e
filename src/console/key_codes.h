// Program key codes and modifier bits: the numbers GetKey returns and every
// dialog, panel, viewer and editor compares against. Characters are their
// Unicode value; extended keys are 0x10000 plus the PC BIOS scan code, with
// 0x20000 added for Shift. These values never change meaning.
#pragma once

#include <cstdint>

using TKeyCode = uint32_t;

namespace Mod {
inline constexpr uint32_t Alt = 1;
inline constexpr uint32_t Ctrl = 2;
inline constexpr uint32_t Shift = 4;
inline constexpr uint32_t NumLock = 8;
} // namespace Mod

namespace Key {
inline constexpr TKeyCode Extended = 0x10000;
inline constexpr TKeyCode ShiftBit = 0x20000;
inline constexpr TKeyCode CtrlKeypadBit = 0x40000;
inline constexpr TKeyCode CtrlAltBit = 0x80000;
inline constexpr TKeyCode GreyOperatorBit = 0x400000;

// Plain characters.
inline constexpr TKeyCode Tab = 0x09;
inline constexpr TKeyCode CtrlEnter = 0x0A;
inline constexpr TKeyCode Enter = 0x0D;
inline constexpr TKeyCode Esc = 0x1B;
inline constexpr TKeyCode Space = 0x20;
inline constexpr TKeyCode CtrlBackspace = 0x7F;
inline constexpr TKeyCode CtrlBackslash = 0x1C;
inline constexpr TKeyCode CtrlRightBracket = 0x1D;
inline constexpr TKeyCode CtrlMinus = 0x1F;

// Special values.
inline constexpr TKeyCode ModifierChange = 0x10100;
inline constexpr TKeyCode Backspace = 0x10101;
inline constexpr TKeyCode CtrlI = 0x10102;
inline constexpr TKeyCode CtrlM = 0x10103;
inline constexpr TKeyCode Mouse = 0x200000;
inline constexpr TKeyCode Notify = 0x800001;

// Function keys: F1..F10 are consecutive, F11/F12 are separate.
inline constexpr TKeyCode F1 = 0x1003B, F2 = 0x1003C, F3 = 0x1003D, F4 = 0x1003E, F5 = 0x1003F,
                          F6 = 0x10040, F7 = 0x10041, F8 = 0x10042, F9 = 0x10043, F10 = 0x10044,
                          F11 = 0x10085, F12 = 0x10086;
inline constexpr TKeyCode ShiftF1 = 0x30054, ShiftF11 = 0x30087, ShiftF12 = 0x30088;
inline constexpr TKeyCode CtrlF1 = 0x1005E, CtrlF11 = 0x10089, CtrlF12 = 0x1008A;
inline constexpr TKeyCode AltF1 = 0x10068, AltF11 = 0x1008B, AltF12 = 0x1008C;
inline constexpr TKeyCode CtrlShiftF1 = 0x3005E, AltShiftF1 = 0x30068;
// n = 1..10
constexpr TKeyCode FKey(int n) {
    return F1 + static_cast<TKeyCode>(n - 1);
}
constexpr TKeyCode ShiftFKey(int n) {
    return ShiftF1 + static_cast<TKeyCode>(n - 1);
}
constexpr TKeyCode CtrlFKey(int n) {
    return CtrlF1 + static_cast<TKeyCode>(n - 1);
}
constexpr TKeyCode AltFKey(int n) {
    return AltF1 + static_cast<TKeyCode>(n - 1);
}
constexpr TKeyCode CtrlShiftFKey(int n) {
    return CtrlShiftF1 + static_cast<TKeyCode>(n - 1);
}
constexpr TKeyCode AltShiftFKey(int n) {
    return AltShiftF1 + static_cast<TKeyCode>(n - 1);
}

// Navigation.
inline constexpr TKeyCode Home = 0x10047, Up = 0x10048, PgUp = 0x10049, Left = 0x1004B,
                          Right = 0x1004D, End = 0x1004F, Down = 0x10050, PgDn = 0x10051,
                          Ins = 0x10052, Del = 0x10053;
inline constexpr TKeyCode ShiftHome = 0x30047, ShiftUp = 0x30048, ShiftPgUp = 0x30049,
                          ShiftLeft = 0x3004B, ShiftRight = 0x3004D, ShiftEnd = 0x3004F,
                          ShiftDown = 0x30050, ShiftPgDn = 0x30051, ShiftIns = 0x30052,
                          ShiftDel = 0x30053, ShiftTab = 0x3000F;
inline constexpr TKeyCode CtrlLeft = 0x10073, CtrlRight = 0x10074, CtrlEnd = 0x10075,
                          CtrlPgDn = 0x10076, CtrlHome = 0x10077, CtrlPgUp = 0x10084,
                          CtrlUp = 0x1008D, CtrlDown = 0x10091, CtrlIns = 0x10092,
                          CtrlDel = 0x10093, CtrlTab = 0x10094;
inline constexpr TKeyCode CtrlShiftLeft = 0x30073, CtrlShiftRight = 0x30074, CtrlShiftEnd = 0x30075,
                          CtrlShiftPgDn = 0x30076, CtrlShiftHome = 0x30077, CtrlShiftPgUp = 0x30084,
                          CtrlShiftIns = 0x30092;
inline constexpr TKeyCode AltHome = 0x10097, AltUp = 0x10098, AltLeft = 0x1009B, AltRight = 0x1009D,
                          AltDown = 0x100A0;
inline constexpr TKeyCode AltEnter = 0x1001C, CtrlShiftEnter = 0x3001C, AltBackspace = 0x1000E,
                          AltShiftBackspace = 0x3000E;

// Grey keypad operators.
inline constexpr TKeyCode GreyPlus = 0x40002B, GreyMinus = 0x40002D, GreyStar = 0x40002A;
inline constexpr TKeyCode CtrlGreyPlus = 0x10090, CtrlGreyMinus = 0x1008E, AltGreyPlus = 0x1004E,
                          AltGreyMinus = 0x1004A;
inline constexpr TKeyCode CtrlAltSpace = 0x90039;
// Ctrl+keypad digit d = CtrlKeypadDigit + d; with Shift as well, CtrlShiftKeypadDigit + d.
inline constexpr TKeyCode CtrlKeypadDigit = 0x40030, CtrlShiftKeypadDigit = 0x60030;
// Alt+backslash.
inline constexpr TKeyCode AltBackslash = 0x1002B;

// Alt+letter: the scan code of the letter key. letter is 'a'..'z' (or 'A'..'Z').
constexpr TKeyCode AltLetter(char letter) {
    constexpr unsigned char scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    const int i = (letter >= 'A' && letter <= 'Z') ? letter - 'A' : letter - 'a';
    return (i >= 0 && i < 26) ? Extended + scan[i] : 0;
}
// Ctrl+letter: the control character 1..26 (Ctrl+I and Ctrl+M have codes of their own).
constexpr TKeyCode CtrlLetter(char letter) {
    const int i = (letter >= 'A' && letter <= 'Z') ? letter - 'A' : letter - 'a';
    if (i == 'i' - 'a') return CtrlI;
    if (i == 'm' - 'a') return CtrlM;
    return (i >= 0 && i < 26) ? static_cast<TKeyCode>(i + 1) : 0;
}
// Alt+digit: Alt+1..Alt+9 = 0x10078.., Alt+0 = 0x10081.
constexpr TKeyCode AltDigit(int digit) {
    return digit == 0 ? 0x10081 : 0x10078 + static_cast<TKeyCode>(digit - 1);
}
} // namespace Key
