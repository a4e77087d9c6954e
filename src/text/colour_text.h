// Colour values of the syntax definitions: a number (decimal or
// 0x hexadecimal) as in the configuration's colour list, or a colour name
// ("yellow", "light cyan", "white on blue"). A value 0-15 or a name without
// "on" sets only the foreground and keeps the background of the text it
// colours; anything else is a whole attribute byte.
#pragma once

#include <cstdint>
#include <string_view>

struct TColourSpec {
    uint8_t value = 7;
    bool foregroundOnly = false;

    // The attribute this colour gives to text whose plain colour is base.
    uint8_t On(uint8_t base) const {
        return foregroundOnly ? static_cast<uint8_t>((base & 0xF0) | (value & 0x0F)) : value;
    }
};

// False when text is no colour value.
[[nodiscard]] bool ParseColourSpec(std::u32string_view text, TColourSpec& out);
