/*
 * Provides an entry's shown name and the path order the entry store sorts by.
 */
#include "archives/archive_entry.h"

std::wstring_view TArchiveEntry::DisplayName() const noexcept {
    if (nameLength > 0) return Name();
    const std::wstring_view p = Path();
    const size_t slash = p.rfind(L'/');
    return slash == std::wstring_view::npos ? p : p.substr(slash + 1);
}

int CompareArchivePaths(std::wstring_view a, std::wstring_view b) noexcept {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // "/" ranks below everything so that a directory's members follow it
        // directly, before "a-b" or "a.c" beside "a".
        const uint32_t x = a[i] == L'/' ? 0 : uint32_t(a[i]) + 1;
        const uint32_t y = b[i] == L'/' ? 0 : uint32_t(b[i]) + 1;
        return x < y ? -1 : 1;
    }
    // A prefix sorts first, so "a" precedes "a/x".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool ArchiveEntryLess(const TArchiveEntry* a, const TArchiveEntry* b) noexcept {
    const int byPath = CompareArchivePaths(a->Path(), b->Path());
    if (byPath != 0) return byPath < 0;
    return a->Name() < b->Name();
}
