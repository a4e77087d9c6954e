// Positions in the editor's text: a line number (from 0) and a character
// index in that line (0 .. length; the index after the last character is
// the end of the line). Character indexes are never display columns: those
// depend on tabs and are computed where the screen needs them.
#pragma once

#include <compare>

struct TTextPos {
    int line = 0;
    int index = 0;
    friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
    friend bool operator==(const TTextPos&, const TTextPos&) = default;
};
