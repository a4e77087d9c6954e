/*
 * Holds the single TViewerSettings of a run in a function-local static, and turns a
 * comma-separated code page list into numbers so the next translation entry can be picked.
 * NextTranslationIndex counts the same entries ParseCodePageList returns.
 */
#include "viewer/viewer_settings.h"

TViewerSettings& ViewerSettings() {
    static TViewerSettings settings;
    return settings;
}

std::vector<int> ParseCodePageList(const std::string& list) {
    std::vector<int> pages;
    size_t i = 0;
    // The loop also runs when i equals the size, so the text after the last comma is read. Items
    // that are empty after trimming are dropped: "866, x,,1251" gives {866, 0, 1251}.
    while (i <= list.size()) {
        size_t j = list.find(',', i);
        if (j == std::string::npos) j = list.size();
        std::string item = list.substr(i, j - i);
        const size_t a = item.find_first_not_of(" \t");
        const size_t b = item.find_last_not_of(" \t");
        item = a == std::string::npos ? std::string() : item.substr(a, b - a + 1);
        if (!item.empty()) {
            int value = 0;
            bool number = true;
            for (char c : item) {
                // Reading stops once the value passes 1000000, before it can overflow; such an
                // entry, like one with a non-digit, is kept as 0.
                if (c < '0' || c > '9' || value > 1000000) {
                    number = false;
                    break;
                }
                value = value * 10 + (c - '0');
            }
            pages.push_back(number ? value : 0);
        }
        i = j + 1;
    }
    return pages;
}

int NextTranslationIndex(const std::string& list, const std::string& lastList, int lastIndex) {
    const int count = static_cast<int>(ParseCodePageList(list).size());
    // With a two-entry list and lastIndex 1, next is 2, so -1 (translation off) is returned; a
    // changed list starts again at 0.
    const int next = list == lastList ? lastIndex + 1 : 0;
    return next < count ? next : -1;
}
