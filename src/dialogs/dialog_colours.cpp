#include "dialogs/dialog_colours.h"

#include <initializer_list>

TDialogColours& DialogColours() {
    static TDialogColours colours;
    return colours;
}

namespace {

// A foreground reads on a background when their colours (intensity aside)
// differ, and it marks a letter when it differs from the text around it.
bool Stands(uint8_t fg, uint8_t windowColour) {
    const uint8_t bg = static_cast<uint8_t>(windowColour >> 4);
    return (fg & 0x07) != (bg & 0x07) && fg != (windowColour & 0x0F);
}

} // namespace

uint8_t HotAttrOn(uint8_t windowColour) {
    const uint8_t background = windowColour & 0xF0;
    for (const uint8_t fg : {static_cast<uint8_t>(DialogColours().hotForeground & 0x0F),
                             uint8_t{0x0E}, uint8_t{0x0F}, uint8_t{0x00}})
        if (Stands(fg, windowColour)) return static_cast<uint8_t>(background | fg);
    return windowColour;
}
