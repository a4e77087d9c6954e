// The keys of "[General Options]" in the order they are written, each with
// its value type and where its value lives, and the conversions between the
// file's text and the typed value. The table is the single description of
// the section: reading, writing and defaults all go through it.
#pragma once

#include "foundation/estring.h"
#include "foundation/options.h"

#include <span>

enum class KeyType {
    OnOff,     // "on" (any case) is true, anything else false
    Text8,     // Estring as written
    TextWide,  // Westring, UTF-8 in the file
    Integer,   // decimal, optional sign, stops at the first non-digit
    Character, // the first character
    TimeMode,  // exactly "24" gives 24, else 12
    SortName,
    StyleName,
    TypeName,
    WidthName,
    ColourList, // the console's colour classes
    Shadows,    // the console's shadow switch
    Ignored,    // read and dropped, never written
};

struct TConfigKey {
    const char* name;
    KeyType type;
    // Exactly one of these points into TOptions for the types that use it.
    bool TOptions::*flag = nullptr;
    Estring TOptions::*text8 = nullptr;
    Westring TOptions::*wide = nullptr;
    int TOptions::*number = nullptr;
    char TOptions::*character = nullptr;
};

std::span<const TConfigKey> ConfigKeys();
// Case-insensitive lookup; null for an unknown key.
const TConfigKey* FindConfigKey(const char* name);

// Stores the value's text into the settings according to the key's type.
// False, and nothing stored, when an integer key's value holds no digits
// ("abc", ""): reading it as 0 would turn a typo into "none at all".
[[nodiscard]] bool SetConfigValue(const TConfigKey& key, const Estring& value, TOptions& options);
// The value's text as written to the file.
Estring ConfigValueText(const TConfigKey& key, const TOptions& options);

// The integer rule of the file, clamped to the int range.
int ParseConfigInteger(const char* text);
// Whether the text starts with a number by that rule (optional sign, digits).
[[nodiscard]] bool IsConfigInteger(const char* text);
