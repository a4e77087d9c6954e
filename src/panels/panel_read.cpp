// The panel's re-read: directory search into the owned array, the keep/drop
// rules, tags and cursor carried over a refresh, and the error policy.
#include "panels/panel.h"

#include "foundation/case_table.h"
#include "foundation/options.h"
#include "foundation/path_compare.h"
#include "panels/dir_search.h"
#include "panels/dir_sizes.h"
#include "panels/mount_lookup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr int kProgressEvery = 1024;

Westring CleanPath(const Westring& path) {
    const Westring clean = PathWithoutTrailingSlash(path);
    return clean.IsEmpty() ? Westring(L"/") : clean;
}

Westring ParentPath(const Westring& path) {
    const int slash = path.FindLast(L'/');
    return slash <= 0 ? Westring(L"/") : path.Left(slash);
}

bool ByName(const entry* a, const entry* b) {
    return wcscmp(a->name, b->name) < 0;
}

} // namespace

// One pass over one directory; the panel's state is filled as it goes.
class CPanel::CReader {
public:
    explicit CReader(CPanel& panel) : m_p(panel) {}

    // The search's final code: kNoMoreNames when the whole directory was
    // read, an errno value otherwise, 0 when the user stopped it.
    int Read(const Westring& path) {
        m_p.m_directory = path;
        m_p.m_linkTargets.Clear();
        m_p.m_subdirs.Clear();
        m_p.m_readError = 0;
        m_p.m_directoryTotal = 0;
        TMountInfo mount;
        if (LookupMount(path, mount)) {
            m_p.m_fsType = mount.fsType;
            m_p.m_fsLabel = mount.label;
        } else {
            m_p.m_fsType.Clear();
            m_p.m_fsLabel.Clear();
        }
        m_caseConvert = FsTypeInList(m_p.m_fsType, Options().CaseFilter);
        m_root = IsRootPath(path);
        m_filtered = m_p.m_filter.IsValid() && wcscmp(m_p.m_filter.Text().Text(), L"*") != 0;

        CDirSearch search;
        int rc = search.Start(path.WithTrailingSlash() + L"*", kSearchPanel);
        int seen = 0;
        bool sawParent = false;
        for (; rc == 0; rc = search.Next()) {
            EntryPtr e = search.TakeResult();
            sawParent |= e->IsParent();
            Consider(std::move(e));
            if (++seen % kProgressEvery == 0 && m_p.m_events->ReadProgress(seen)) break;
        }
        if (!m_root && !sawParent) {
            entry* parent = NewEntry(L"..");
            parent->attrib = kAttrDirectory;
            parent->groupKey = kGroupParent;
            m_p.Append(parent);
            std::rotate(m_p.m_entries.get(), m_p.m_entries.get() + m_p.m_count - 1,
                        m_p.m_entries.get() + m_p.m_count);
        }
        return rc;
    }

private:
    void Consider(EntryPtr e) {
        const bool parent = e->IsParent();
        const bool dot = e->name[0] == L'.' && e->name[1] == 0;
        if (dot || (parent && m_root)) return;
        const bool dir = e->IsDirectory();
        if (CountsInDirectoryTotal(*e)) m_p.m_directoryTotal += e->size;
        // A link to a directory is listed too, as the tree scan lists it: a
        // leaf there, so the two never disagree about a directory's children.
        if (IsSubdirectoryName(*e)) m_p.m_subdirs.Add(e->name);
        if (!Options().Hidden && (e->attrib & (kAttrHidden | kAttrSystem))) return;
        if (!dir && m_filtered && !m_p.m_filter.Matches(*e)) return;
        e->groupKey = parent                      ? kGroupParent
                      : dir                       ? kGroupDirectory
                      : (e->attrib & kAttrHidden) ? kGroupHidden
                                                  : kGroupFile;
        // The tree knows the name as the file system spells it, so ask it
        // before the name is case-converted for display.
        if (dir && !parent && m_p.m_tree) {
            const int64_t size =
                m_p.m_tree->DirectorySize(m_p.m_directory.WithTrailingSlash() + e->name);
            if (size != -1) {
                e->size = static_cast<uint64_t>(size);
                e->sizeFromTree = 1;
            }
        }
        if (m_caseConvert && !parent)
            for (int i = 0; i < e->nameLength; ++i)
                e->name[i] = dir ? CaseUpper(e->name[i]) : CaseLower(e->name[i]);
        m_p.Append(e.release());
    }

    CPanel& m_p;
    bool m_caseConvert = false;
    bool m_root = false;
    bool m_filtered = false;
};

int CPanel::Reread(const Westring& requested) {
    const Westring wanted = CleanPath(requested);
    const bool same = !m_directory.IsEmpty() && PathsEqual(wanted, m_directory);
    const Westring oldDirectory = m_directory;
    const int oldCursor = m_cursor;
    Westring cursorName;
    std::vector<EntryPtr> kept;
    if (same) {
        if (const entry* current = At(m_cursor)) cursorName = current->name;
        for (int i = 0; i < m_count; ++i) {
            if (m_entries[i]->tagged || m_entries[i]->mark)
                kept.emplace_back(m_entries[i]);
            else
                FreeEntry(m_entries[i]);
        }
        m_count = 0;
    } else {
        RememberPosition();
        FreeEntries();
    }

    Westring path = wanted;
    int rc;
    for (;;) {
        rc = CReader(*this).Read(path);
        const bool goUp = rc == ENOTDIR || rc == ENAMETOOLONG || rc == EACCES;
        if (!goUp || IsRootPath(path)) break;
        m_events->ShowMessage(Westring(Estring::ErrorText(rc).Text()));
        FreeEntries();
        path = ParentPath(path);
    }
    m_events->ReadFinished();
    if (rc == kNoMoreNames || rc == 0) {
        if (rc == kNoMoreNames && m_tree)
            m_tree->DirectoryRead(m_directory, m_subdirs, m_directoryTotal);
        m_readError = 0;
    } else {
        m_readError = rc;
        if (rc != kNoMedium) m_events->ShowMessage(Westring(Estring::ErrorText(rc).Text()));
    }

    Sort();

    m_taggedCount = 0;
    m_taggedSize = 0;
    const bool stayed = same && PathsEqual(path, wanted);
    if (stayed && !kept.empty()) {
        std::vector<entry*> byName(m_entries.get(), m_entries.get() + m_count);
        std::sort(byName.begin(), byName.end(), ByName);
        for (const EntryPtr& old : kept) {
            auto it = std::lower_bound(byName.begin(), byName.end(), old.get(), ByName);
            if (it != byName.end() && wcscmp((*it)->name, old->name) == 0) {
                (*it)->tagged = old->tagged;
                (*it)->mark = old->mark;
            }
        }
        for (int i = 0; i < m_count; ++i) {
            if (m_entries[i]->tagged) {
                ++m_taggedCount;
                m_taggedSize += m_entries[i]->size;
            }
        }
    }

    if (stayed) {
        PlaceCursor(cursorName, oldCursor);
    } else if (PathIsBelow(oldDirectory, m_directory) && m_positions.FindExact(&m_directory)) {
        const TPanelPosition* known = m_positions.FindExact(&m_directory);
        m_first = known->firstVisible;
        PlaceCursor(known->cursorName, 0);
    } else {
        // A directory seen anew starts at its top.
        m_first = 0;
        m_cursor = 0;
    }
    return m_readError;
}
