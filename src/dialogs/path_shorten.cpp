#include "dialogs/path_shorten.h"

std::u32string ShortenPath(std::u32string_view path, int width) {
    if (width <= 0) return {};
    if (static_cast<int>(path.size()) <= width) return std::u32string(path);
    if (width <= 4) return std::u32string(path.substr(path.size() - static_cast<size_t>(width)));
    // Keep "/first/" when there is room for it and a bit of the end.
    std::u32string_view head;
    const size_t sep = path.find_first_of(U"/\\", 1);
    if (sep != std::u32string_view::npos && static_cast<int>(sep + 1) + 3 + 4 <= width)
        head = path.substr(0, sep + 1);
    const size_t tail = static_cast<size_t>(width) - head.size() - 3;
    std::u32string out(head);
    out += U"...";
    out += path.substr(path.size() - tail);
    return out;
}
