/*
 * Works on paths as plain byte strings, splitting them at '/' and copying every other byte as it
 * is.
 */
#include "fileops/byte_path.h"

#include <vector>

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // The slash is added unless dir already ends in one; an empty dir gives "/name".
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string DirOf(std::string_view path) {
    // Trailing slashes are stripped, but a lone "/" is kept, so DirOf("/") and NameOf("/") both
    // give "/".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string NameOf(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool NormalizePath(std::string_view base, std::string_view text, std::string& out) {
    if (text.empty() || text.find('\0') != std::string_view::npos) return false;
    std::string whole;
    // Relative text is placed under base; base itself is not checked.
    if (text.front() != '/') {
        whole.assign(base);
        whole += '/';
    }
    whole += text;
    std::vector<std::string_view> parts;
    std::string_view rest(whole);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        // A ".." at the root stays at the root, so "/../a" gives "/a". The rule is purely textual,
        // and symbolic links are not followed.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    out.clear();
    for (const std::string_view part : parts) {
        out += '/';
        out += part;
    }
    // When every component has cancelled out, as in "/a/..", the result is "/".
    if (out.empty()) out = "/";
    return true;
}
