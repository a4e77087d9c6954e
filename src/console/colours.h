// Process-wide colour settings of the console: the 21 colour classes (one
// attribute byte each, in the order the configuration file stores them),
// the window shadow switch, and the 16-entry palette the front-end paints
// with. The configuration code overwrites these at start-up; everything
// else only reads them (from the application thread).
#pragma once

#include <array>
#include <cstdint>

enum class ColourClass : int {
    Panel,
    Highlight,
    Tagged,
    HighlightTagged,
    Directories,
    DirectoryHigh,
    CommandLine,
    Messages,
    Errors,
    InputFields,
    ScreenSaver,
    Menu,
    MenuBar,
    MenuHighlight,
    MenuQuickKey,
    DisabledMenu,
    FileViewer,
    Clock,
    ColumnHeading,
    SynchUpdate,
    SynchDelete,
};
inline constexpr int kColourClassCount = 21;

// The user-visible names, in class order ("Panel", "Highlight", ...).
extern const std::array<const char*, kColourClassCount> kColourClassNames;
// The built-in colour set.
extern const std::array<uint8_t, kColourClassCount> kDefaultColours;

// The live colour set (starts as kDefaultColours).
std::array<uint8_t, kColourClassCount>& Colours();
inline uint8_t ColourOf(ColourClass c) {
    return Colours()[static_cast<int>(c)];
}

// Whether framed windows cast a shadow (configuration key Shadows, default on).
bool& ShadowsEnabled();

struct TRgb16 {
    uint16_t red, green, blue;
};
// The 16 console colours: level 0x7FFF below index 8, 0xFFFF from 8 up,
// with light grey (7) and dark grey (8) adjusted.
std::array<TRgb16, 16> BuildPalette();
