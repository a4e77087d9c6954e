// What the viewers of one run share, kept from one viewer to the next:
// which entry of the code page translation list is in use. The search text
// and options are SharedSearch() (text/search_settings.h), wrap is the
// configuration's ViewerWrap and the list the configuration's TranslateCP.
#pragma once

#include <string>
#include <vector>

struct TViewerSettings {
    // Index into the translation list of the code page in use; -1: off.
    int translation = -1;
    std::string translationList; // the list it was chosen from
};

TViewerSettings& ViewerSettings();

// The code page numbers of a list such as "866, 1251,20866"; entries that
// are no number are kept as 0 (an invalid code page).
std::vector<int> ParseCodePageList(const std::string& list);

// The entry of a translation list to use: the one after lastIndex when
// the list is lastList again (-1 after its last entry: translation off),
// else its first (-1 for an empty list).
int NextTranslationIndex(const std::string& list, const std::string& lastList, int lastIndex);

// Field history numbers of the viewer's dialogs.
inline constexpr int kSearchHistory = 6;
inline constexpr int kGotoHistory = 7;
