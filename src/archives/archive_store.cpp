/*
 * Turns the member descriptions that readers produce into pooled archive entries. Add normalises
 * each name and stores it in one of three ways: split into path and last name, whole as a
 * directory path, or whole as a name at the top when unsafe. All of its text is copied into the
 * pool through Intern. Sort orders the list once reading ends.
 */
#include "archives/archive_store.h"

#include <algorithm>
#include <cstring>

// Resets convertBackslashes to true, so a reader that keeps backslashes must clear it again after
// each Reset.
void TArchiveMember::Reset() {
    name.clear();
    linkTarget.clear();
    hasLink = false;
    convertBackslashes = true;
    size = packedSize = 0;
    attributes = 0;
    mtimeSec = 0;
    mtimeNsec = 0;
    owner = group = mode = 0;
}

// Each pass takes the text up to the next '/'. An empty name, a leading '/', "a//b" or a trailing
// '/' all yield an empty part and so count as unsafe.
bool IsUnsafeArchivePath(std::wstring_view name) noexcept {
    // Absurdly deep names would make thousands of directories each.
    if (name.size() > kMaxPlacedName) return true;
    size_t start = 0;
    int depth = 0;
    while (start <= name.size()) {
        if (++depth > kMaxPlacedDepth) return true;
        size_t end = name.find(L'/', start);
        if (end == std::wstring_view::npos) end = name.size();
        const std::wstring_view part = name.substr(start, end - start);
        if (part.empty() || part == L"." || part == L"..") return true;
        start = end + 1;
    }
    return false;
}

ArchiveEntryStore::ArchiveEntryStore() : m_pool(std::make_unique<MemoryPool>()) {}

// Entries and texts came from the old pool, which the reassigned unique_ptr destroys, so the
// pointer list is emptied first.
void ArchiveEntryStore::Clear() {
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_pool = std::make_unique<MemoryPool>();
}

TArchiveEntry* ArchiveEntryStore::NewEntry() {
    void* block = m_pool->Allocate((sizeof(TArchiveEntry) + 7) & ~size_t(7));
    return new (block) TArchiveEntry();
}

const wchar_t* ArchiveEntryStore::Intern(std::wstring_view text) {
    if (text.empty()) return L"";
    // Room for the text plus its NUL, rounded up to 8 bytes: three 2-byte characters take 8, three
    // 4-byte ones 16.
    const size_t bytes = ((text.size() + 1) * sizeof(wchar_t) + 7) & ~size_t(7);
    auto* copy = static_cast<wchar_t*>(m_pool->Allocate(bytes));
    std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
    copy[text.size()] = 0;
    return copy;
}

TArchiveEntry* ArchiveEntryStore::Add(const TArchiveMember& member) {
    std::wstring& name = m_scratch;
    // With no NUL, find gives npos and min keeps the whole name.
    name.assign(member.name, 0, std::min(member.name.size(), member.name.find(L'\0')));
    if (member.convertBackslashes) std::replace(name.begin(), name.end(), L'\\', L'/');
    bool dotSlash = false;
    if (name.size() >= 2 && name[0] == L'.' && name[1] == L'/') {
        dotSlash = true;
        name.erase(0, 2);
    }
    uint32_t attributes = member.attributes;
    if (!name.empty() && name.back() == L'/') {
        attributes |= kArchiveAttrDirectory;
        while (!name.empty() && name.back() == L'/')
            name.pop_back();
    }
    // The archive's own top ("./", ".") is no member a panel could show.
    if (name.empty() || name == L".") return nullptr;

    // Example: "a/b/c.txt" gets path "a/b" (length 3) and name "c.txt". A directory "a/b" keeps
    // all of it as its path. An unsafe "../x" goes whole into name with no path, so it lists at
    // the top.
    TArchiveEntry* e = NewEntry();
    const std::wstring_view whole(name);
    if (IsUnsafeArchivePath(whole)) {
        e->name = Intern(whole);
        e->nameLength = int32_t(whole.size());
    } else if (attributes & kArchiveAttrDirectory) {
        e->path = Intern(whole);
        e->pathLength = int32_t(whole.size());
    } else {
        const size_t slash = whole.rfind(L'/');
        if (slash != std::wstring_view::npos) {
            e->path = Intern(whole.substr(0, slash));
            e->pathLength = int32_t(slash);
        }
        const std::wstring_view last =
            slash == std::wstring_view::npos ? whole : whole.substr(slash + 1);
        e->name = Intern(last);
        e->nameLength = int32_t(last.size());
    }
    if (member.hasLink) {
        const std::wstring_view target(
            member.linkTarget.data(),
            std::min(member.linkTarget.size(), member.linkTarget.find(L'\0')));
        e->linkTarget = Intern(target);
        attributes |= kArchiveAttrLink;
    }
    // A link's data is its target; like the archivers, show no size for it.
    e->size = member.hasLink ? 0 : member.size;
    e->packedSize = member.packedSize;
    e->attributes = attributes;
    e->mtimeSec = member.mtimeSec;
    e->mtimeNsec = member.mtimeNsec;
    e->dotSlash = dotSlash;
    e->owner = member.owner;
    e->group = member.group;
    e->mode = member.mode;
    m_entries.push_back(e);
    return e;
}

void ArchiveEntryStore::Sort() {
    // stable_sort keeps duplicate members in the order the archive gave them.
    std::stable_sort(m_entries.begin(), m_entries.end(), ArchiveEntryLess);
}
