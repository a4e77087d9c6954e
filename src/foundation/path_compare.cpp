#include "foundation/path_compare.h"

#include <cwchar>

namespace {

// Length of `path` without its trailing slashes; the root keeps its one.
int SignificantLength(const Westring& path) noexcept {
    int n = path.Length();
    while (n > 1 && path.At(n - 1) == L'/')
        --n;
    return n;
}

} // namespace

Westring PathWithoutTrailingSlash(const Westring& path) {
    return path.Left(SignificantLength(path));
}

bool PathsEqual(const Westring& a, const Westring& b) noexcept {
    const int n = SignificantLength(a);
    return n == SignificantLength(b) &&
           std::wmemcmp(a.Text(), b.Text(), static_cast<size_t>(n)) == 0;
}

bool PathIsBelow(const Westring& child, const Westring& parent) noexcept {
    const int p = SignificantLength(parent);
    const int c = SignificantLength(child);
    if (p == 0) return false;
    // Below the root is every other absolute path.
    if (p == 1 && parent.At(0) == L'/') return c > 1 && child.At(0) == L'/';
    return c > p && child.At(p) == L'/' &&
           std::wmemcmp(child.Text(), parent.Text(), static_cast<size_t>(p)) == 0;
}
