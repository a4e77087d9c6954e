/*
 * Builds and queries the directory table of an archive. Each directory record holds its range in
 * the sorted entry array, its own entry, its newest member time and its subdirectories, and is
 * found through a hash map keyed by views of the store's strings. Build walks the entries group by
 * group, creating directories and their ancestors through Ensure, then gives each directory with
 * no stored entry an implied one.
 */
#include "archives/archive_directory.h"

void CArchiveDirectoryIndex::Clear() {
    m_dirs.clear();
    m_byPath.clear();
    m_entries = nullptr;
}

// Returns the record index for path, creating it and each missing ancestor. With only "" known,
// Ensure("a/b/c") collects "a/b/c", "a/b" and "a", stops at "", then creates them outermost first
// so each joins its parent's children.
int CArchiveDirectoryIndex::Ensure(std::wstring_view path) {
    // Iterative: a hostile name can nest thousands of levels deep.
    auto found = m_byPath.find(path);
    if (found != m_byPath.end()) return found->second;
    std::vector<std::wstring_view> missing;
    std::wstring_view p = path;
    int known = -1;
    for (;;) {
        auto at = m_byPath.find(p);
        if (at != m_byPath.end()) {
            known = at->second;
            break;
        }
        missing.push_back(p);
        // On the first call the map is empty, so the root itself is collected and created with no
        // parent.
        if (p.empty()) break;
        const size_t slash = p.rfind(L'/');
        p = slash == std::wstring_view::npos ? std::wstring_view() : p.substr(0, slash);
    }
    int parent = known;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const int index = int(m_dirs.size());
        m_dirs.emplace_back();
        m_dirs.back().path = *it;
        m_byPath.emplace(*it, index);
        if (parent >= 0) m_dirs[size_t(parent)].children.push_back(index);
        parent = index;
    }
    return parent;
}

void CArchiveDirectoryIndex::Build(ArchiveEntryStore& store) {
    Clear();
    const auto& entries = store.Entries();
    m_entries = entries.data();
    // The root exists even when no entry sits at the top.
    Ensure(std::wstring_view());
    const int count = int(entries.size());
    for (int i = 0; i < count;) {
        const std::wstring_view path = entries[size_t(i)]->Path();
        int end = i + 1;
        int64_t newest = entries[size_t(i)]->mtimeSec;
        while (end < count && entries[size_t(end)]->Path() == path) {
            if (entries[size_t(end)]->mtimeSec > newest) newest = entries[size_t(end)]->mtimeSec;
            ++end;
        }
        const int d = Ensure(path);
        TDir& dir = m_dirs[size_t(d)];
        dir.first = i;
        dir.last = end;
        const TArchiveEntry* first = entries[size_t(i)];
        // An empty name sorts first within its path, so a stored directory entry can only be the
        // group's first.
        if (first->nameLength == 0 && first->IsDirectory() && !path.empty()) dir.self = first;
        // The newest member time climbs to every ancestor for implied entries.
        std::wstring_view p = path;
        for (;;) {
            TDir& up = m_dirs[size_t(m_byPath.find(p)->second)];
            // The directory itself always takes the group's time. An ancestor already as new stops
            // the climb, because its own ancestors got that time earlier.
            if (up.newest >= newest && p != path) break;
            if (newest > up.newest) up.newest = newest;
            if (p.empty()) break;
            const size_t slash = p.rfind(L'/');
            p = slash == std::wstring_view::npos ? std::wstring_view() : p.substr(0, slash);
        }
        i = end;
    }
    for (TDir& dir : m_dirs) {
        if (dir.self || dir.path.empty()) continue;
        TArchiveEntry* implied = store.NewEntry();
        implied->path = store.Intern(dir.path);
        implied->pathLength = int32_t(dir.path.size());
        implied->attributes = kArchiveAttrDirectory;
        implied->mtimeSec = dir.newest;
        dir.self = implied;
    }
}

bool CArchiveDirectoryIndex::Exists(std::wstring_view dir) const noexcept {
    return m_byPath.find(dir) != m_byPath.end();
}

std::span<const TArchiveEntry* const>
CArchiveDirectoryIndex::EntriesIn(std::wstring_view dir) const noexcept {
    auto at = m_byPath.find(dir);
    if (at == m_byPath.end()) return {};
    const TDir& d = m_dirs[size_t(at->second)];
    return {m_entries + d.first, size_t(d.last - d.first)};
}

bool CArchiveDirectoryIndex::List(std::wstring_view dir,
                                  std::vector<const TArchiveEntry*>& out) const {
    out.clear();
    auto at = m_byPath.find(dir);
    if (at == m_byPath.end()) return false;
    const TDir& d = m_dirs[size_t(at->second)];
    out.reserve(d.children.size() + size_t(d.last - d.first));
    // Subdirectories come first, then the members. The directory's own entry, with its empty name,
    // is left out.
    for (int c : d.children)
        out.push_back(m_dirs[size_t(c)].self);
    for (int i = d.first; i < d.last; ++i)
        if (m_entries[i]->nameLength > 0) out.push_back(m_entries[i]);
    return true;
}
