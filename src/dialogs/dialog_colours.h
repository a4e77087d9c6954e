// The colours of dialog windows: the window colour of ordinary dialogs, the
// hot-letter foreground and the focus colour. They are process-wide settings
// kept apart from the 21 colour classes; the configuration code may change
// them at start-up, everything else only reads them.
#pragma once

#include <cstdint>

struct TDialogColours {
    uint8_t window = 0x70;        // black on light grey
    uint8_t hotForeground = 0x04; // red; the background is the window's
    uint8_t focus = 0x1F;         // bright white on blue
};

TDialogColours& DialogColours();

// Hot-letter attribute on a window (or focus) colour: the window's background
// with the hot foreground, or, where that foreground would vanish into the
// background or look like the plain text (red on the red error boxes), the
// first of bright yellow, bright white and black that stands out.
uint8_t HotAttrOn(uint8_t windowColour);
