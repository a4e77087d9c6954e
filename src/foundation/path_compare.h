// Exact path comparison: file names on this system are case-sensitive byte
// strings, so two paths name the same place only when their code points are
// equal. Trailing slashes are ignored ("/a/b/" is "/a/b"), except that "/"
// stays the root. Nothing else is normalised: "." and ".." components,
// doubled slashes and symbolic links are the caller's business.
#pragma once

#include "foundation/westring.h"

// `path` without trailing slashes ("/" for the root, "" stays "").
[[nodiscard]] Westring PathWithoutTrailingSlash(const Westring& path);
[[nodiscard]] bool PathsEqual(const Westring& a, const Westring& b) noexcept;
// `child` lies below `parent` (strictly, at any depth).
[[nodiscard]] bool PathIsBelow(const Westring& child, const Westring& parent) noexcept;
[[nodiscard]] inline bool IsRootPath(const Westring& path) noexcept {
    return PathsEqual(path, Westring(L"/"));
}
