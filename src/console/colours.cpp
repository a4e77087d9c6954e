#include "console/colours.h"

const std::array<const char*, kColourClassCount> kColourClassNames = {
    "Panel",          "Highlight",    "Tagged",   "Highlight-Tagged", "Directories",
    "Directory High", "Command Line", "Messages", "Errors",           "Input Fields",
    "Screen Saver",   "Menu",         "Menu Bar", "Menu Highlight",   "Menu Quick Key",
    "Disabled Menu",  "File Viewer",  "Clock",    "Column Heading",   "Synch Update",
    "Synch Delete"};

// Blue panels with cyan highlights, grey command line, red errors.
const std::array<uint8_t, kColourClassCount> kDefaultColours = {
    0x1B, // Panel
    0x30, // Highlight
    0x1E, // Tagged
    0x3E, // Highlight-Tagged
    0x1F, // Directories
    0x3F, // Directory High
    0x07, // Command Line
    0x3F, // Messages
    0x4F, // Errors
    0x30, // Input Fields
    0x07, // Screen Saver
    0x30, // Menu
    0x30, // Menu Bar
    0x0F, // Menu Highlight
    0x3E, // Menu Quick Key
    0x38, // Disabled Menu
    0x1B, // File Viewer
    0x30, // Clock
    0x1E, // Column Heading
    0x1A, // Synch Update
    0x1C, // Synch Delete
};

std::array<uint8_t, kColourClassCount>& Colours() {
    static std::array<uint8_t, kColourClassCount> colours = kDefaultColours;
    return colours;
}

bool& ShadowsEnabled() {
    static bool enabled = true;
    return enabled;
}

std::array<TRgb16, 16> BuildPalette() {
    std::array<TRgb16, 16> p{};
    for (int i = 0; i < 16; ++i) {
        const uint16_t level = i < 8 ? 0x7FFF : 0xFFFF;
        p[i] = {static_cast<uint16_t>((i & 4) ? level : 0),
                static_cast<uint16_t>((i & 2) ? level : 0),
                static_cast<uint16_t>((i & 1) ? level : 0)};
    }
    p[7] = {0xC000, 0xC000, 0xC000};
    p[8] = {0x8000, 0x8000, 0x8000};
    return p;
}
