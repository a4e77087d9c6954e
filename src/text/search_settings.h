// What the searches of the program share for the rest of a run: the last
// text searched for and its options (the viewer's and the editor's searches
// go on from one another), and the last replacement text.
#pragma once

#include <string>

struct TSearchOptions {
    bool caseSensitive = true;
    bool reverse = false;
    bool wholeWord = false;
    bool hexBytes = false; // the text is hexadecimal byte values
};

struct TSearchSettings {
    std::u32string text;
    std::u32string replacement;
    TSearchOptions options;
};

TSearchSettings& SharedSearch();
