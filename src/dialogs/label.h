// Element labels with an optional hot letter: one '_' marks the character
// after it, which is removed from the shown text and becomes the element's
// hot letter (lower-cased through the case table). A trailing '_' or a
// label without one gives no hot letter.
#pragma once

#include <string>
#include <string_view>

struct TLabel {
    std::u32string text; // without the '_'
    int hotIndex = -1;   // index of the hot character in text, or -1
    char32_t hot = 0;    // lower-case hot letter, 0 = none
};

TLabel ParseLabel(std::u32string_view raw);
// UTF-8 labels (the usual string literals of callers).
TLabel ParseLabel(std::string_view utf8);
