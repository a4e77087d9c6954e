/*
 * Builds relative link texts by plain string work on paths, with no file system calls.
 * PathComponents normalises each path, and RelativeLinkTarget compares the two component lists.
 */
#include "fileops/symlink_target.h"

#include <algorithm>

std::vector<std::string> PathComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(i, end - i);
        if (part == "..") {
            // A ".." with nothing left to remove is dropped, so "/../a" gives {"a"}.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        // Steps past the slash; after the last component i goes past the end and the loop stops.
        i = end + 1;
    }
    return parts;
}

std::string RelativeLinkTarget(std::string_view linkDirectory, std::string_view target) {
    const std::vector<std::string> from = PathComponents(linkDirectory);
    const std::vector<std::string> to = PathComponents(target);
    // shared is the length of the common leading run: {a,b,c} against {a,x,y} gives 1.
    const size_t shared = static_cast<size_t>(
        std::mismatch(from.begin(), from.end(), to.begin(), to.end()).first - from.begin());
    std::string text;
    for (size_t i = shared; i < from.size(); ++i)
        text += text.empty() ? ".." : "/..";
    for (size_t i = shared; i < to.size(); ++i) {
        if (!text.empty()) text += '/';
        text += to[i];
    }
    // Identical paths leave text empty and give ".".
    return text.empty() ? "." : text;
}
