// An in-memory listing source for tests: a little tree of directories and
// files kept in a map, listed in the order they were added (so a test can
// make ".." arrive in the middle), with errors to give for chosen
// directories and a way out at its top. It stands for any source that is not
// the local file system (an archive, later).
#pragma once

#include "foundation/path_compare.h"
#include "panels/dir_search.h"
#include "panels/listing_source.h"
#include "panels/location.h"

#include <cerrno>
#include <map>
#include <string>
#include <vector>

class CMemorySource : public IListingSource {
public:
    // `outside`: where ".." at the top leads (no source: nowhere);
    // `cursorName`: the name the cursor goes to there; `title` prefixes
    // every path in the frame title.
    CMemorySource(TLocation outside, std::wstring cursorName, std::wstring title)
        : m_outside(std::move(outside)), m_cursorName(std::move(cursorName)),
          m_title(std::move(title)) {
        m_dirs[L"/"];
    }

    // "/docs/a.txt": the directories on the way are made too.
    void AddFile(const std::wstring& path, uint64_t size, uint16_t attrib = 0) {
        Add(path, false, size, attrib);
    }
    void AddDirectory(const std::wstring& path) { Add(path, true, 0, 0); }
    // A name listed as it is, ".." for one.
    void AddRaw(const std::wstring& dir, const std::wstring& name, bool directory) {
        m_dirs[dir].push_back({name, directory, 0, 0});
    }
    void FailWith(const std::wstring& dir, int error) { m_errors[dir] = error; }
    void SetVolume(std::wstring fsType) { m_fsType = std::move(fsType); }

    int listings = 0;

    SourceKind Kind() const override { return SourceKind::Archive; }
    int List(const Westring& path, IListingSink& sink) override {
        ++listings;
        const std::wstring key(path.Text(), static_cast<size_t>(path.Length()));
        if (const auto e = m_errors.find(key); e != m_errors.end()) return e->second;
        const auto dir = m_dirs.find(key);
        if (dir == m_dirs.end()) return ENOENT;
        for (const TItem& item : dir->second) {
            entry* e = NewEntry(item.name.c_str());
            e->attrib = static_cast<uint16_t>(item.attrib | (item.directory ? kAttrDirectory : 0));
            if (item.name[0] == L'.' && item.name != L"..") e->attrib |= kAttrHidden;
            e->size = item.size;
            e->mode = item.directory ? 040755 : 0100644;
            if (!sink.Add(EntryPtr(e))) return 0;
        }
        return kNoMoreNames;
    }
    Westring LinkTarget(const Westring&) override { return Westring(); }
    bool Volume(const Westring&, TVolumeInfo& out) override {
        if (m_fsType.empty()) return false;
        out.fsType = Westring(m_fsType.c_str());
        return true;
    }
    TSourceCapabilities Capabilities() const override { return {false, true, true}; }
    bool Outside(TSourceExit& out) const override {
        if (!m_outside.source) return false;
        out = TSourceExit{m_outside, Westring(m_cursorName.c_str())};
        return true;
    }
    Westring Title(const Westring& path) const override {
        return Westring(m_title.c_str()) + (IsRootPath(path) ? Westring() : path);
    }

private:
    struct TItem {
        std::wstring name;
        bool directory;
        uint64_t size;
        uint16_t attrib;
    };
    void Add(const std::wstring& path, bool directory, uint64_t size, uint16_t attrib) {
        const size_t slash = path.rfind(L'/');
        const std::wstring parent = slash == 0 ? L"/" : path.substr(0, slash);
        if (m_dirs.find(parent) == m_dirs.end()) AddDirectory(parent);
        m_dirs[parent].push_back({path.substr(slash + 1), directory, size, attrib});
        if (directory) m_dirs[path];
    }

    TLocation m_outside;
    std::wstring m_cursorName;
    std::wstring m_title;
    std::wstring m_fsType;
    std::map<std::wstring, std::vector<TItem>> m_dirs;
    std::map<std::wstring, int> m_errors;
};
