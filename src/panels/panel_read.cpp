// The panel's re-read: the source's listing into the owned array, the
// keep/drop rules, tags and cursor carried over a refresh, and the error
// policy. The rules are the same for every source; only a local source
// tells the directory tree what it read and asks it for directory sizes.
#include "panels/panel.h"

#include "foundation/case_table.h"
#include "foundation/options.h"
#include "foundation/path_compare.h"
#include "panels/dir_search.h"
#include "panels/dir_sizes.h"
#include "panels/location.h"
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

bool ByName(const entry* a, const entry* b) {
    return wcscmp(a->name, b->name) < 0;
}

// What a read takes from the settings, once, before its loop.
struct TReadSettings {
    bool showHidden = false;
    Estring caseFilter;
    static TReadSettings FromOptions(const TOptions& options) {
        return TReadSettings{options.Hidden, options.CaseFilter};
    }
};

} // namespace

// One pass over one directory; the panel's state is filled as it goes.
class CPanel::CReader : public IListingSink {
public:
    CReader(CPanel& panel, TReadSettings settings) : m_p(panel), m_settings(std::move(settings)) {}

    // The listing's final code: kNoMoreNames when the whole directory was
    // read, an errno value otherwise, 0 when the user stopped it.
    int Read(const TLocation& where) {
        m_p.m_location = where;
        m_p.m_linkTargets.Clear();
        m_p.m_subdirs.Clear();
        m_p.m_readError = 0;
        m_p.m_directoryTotal = 0;
        IListingSource& source = *where.source;
        m_local = source.Kind() == SourceKind::LocalDirectory;
        TVolumeInfo volume;
        if (source.Volume(where.path, volume)) {
            m_p.m_fsType = volume.fsType;
            m_p.m_fsLabel = volume.label;
        } else {
            m_p.m_fsType.Clear();
            m_p.m_fsLabel.Clear();
        }
        m_caseConvert = FsTypeInList(m_p.m_fsType, m_settings.caseFilter);
        // ".." at the top is shown only where it leads somewhere.
        TSourceExit exit;
        m_noParent = IsRootPath(where.path) && !source.Outside(exit);
        m_filtered = m_p.m_filter.IsValid() && wcscmp(m_p.m_filter.Text().Text(), L"*") != 0;

        const int rc = source.List(where.path, *this);
        if (!m_noParent && !m_sawParent) {
            entry* parent = NewEntry(L"..");
            parent->attrib = kAttrDirectory;
            parent->groupKey = kGroupParent;
            m_p.Append(parent);
            m_parentAt = m_p.m_count - 1;
        }
        // ".." leads the list in every order, the unsorted ones included.
        if (m_parentAt > 0)
            std::rotate(m_p.m_entries.get(), m_p.m_entries.get() + m_parentAt,
                        m_p.m_entries.get() + m_parentAt + 1);
        return rc;
    }

    bool Local() const { return m_local; }

private:
    bool Add(EntryPtr e) override {
        m_sawParent |= e->IsParent();
        Consider(std::move(e));
        return ++m_seen % kProgressEvery != 0 || !m_p.m_events->ReadProgress(m_seen);
    }

    void Consider(EntryPtr e) {
        const bool parent = e->IsParent();
        const bool dot = e->name[0] == L'.' && e->name[1] == 0;
        if (dot || (parent && m_noParent)) return;
        const bool dir = e->IsDirectory();
        if (CountsInDirectoryTotal(*e)) m_p.m_directoryTotal += e->size;
        // A link to a directory is listed too, as the tree scan lists it: a
        // leaf there, so the two never disagree about a directory's children.
        if (IsSubdirectoryName(*e)) m_p.m_subdirs.Add(e->name);
        if (!m_settings.showHidden && (e->attrib & (kAttrHidden | kAttrSystem))) return;
        if (!dir && m_filtered && !m_p.m_filter.Matches(*e)) return;
        e->groupKey = parent                      ? kGroupParent
                      : dir                       ? kGroupDirectory
                      : (e->attrib & kAttrHidden) ? kGroupHidden
                                                  : kGroupFile;
        // The tree knows the name as the file system spells it, so ask it
        // before the name is case-converted for display.
        if (dir && !parent && m_local && m_p.m_tree) {
            const int64_t size = m_p.m_tree->DirectorySize(ChildPath(m_p.Directory(), e->name));
            if (size != -1) {
                e->size = static_cast<uint64_t>(size);
                e->sizeFromTree = 1;
            }
        }
        if (m_caseConvert && !parent)
            for (int i = 0; i < e->nameLength; ++i)
                e->name[i] = dir ? CaseUpper(e->name[i]) : CaseLower(e->name[i]);
        if (parent && m_parentAt < 0) m_parentAt = m_p.m_count;
        m_p.Append(e.release());
    }

    CPanel& m_p;
    const TReadSettings m_settings;
    bool m_local = false;
    bool m_caseConvert = false;
    bool m_noParent = false;
    bool m_filtered = false;
    bool m_sawParent = false;
    int m_parentAt = -1;
    int m_seen = 0;
};

int CPanel::Reread(const TLocation& requested) {
    const TLocation wanted{requested.source ? requested.source : m_location.source,
                           CleanPath(requested.path)};
    const TLocation old = m_location;
    const bool same = !old.path.IsEmpty() && SameLocation(wanted, old);
    const int oldCursor = m_cursor;
    Westring cursorName;
    if (const entry* current = At(m_cursor)) cursorName = current->name;
    // Tagged entries are kept aside until it is known where the read ends:
    // back in the same directory (a refresh, or a failed step down), they
    // keep their tags.
    std::vector<EntryPtr> kept;
    if (!same) RememberPosition();
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i]->tagged || m_entries[i]->mark)
            kept.emplace_back(m_entries[i]);
        else
            FreeEntry(m_entries[i]);
    }
    m_count = 0;

    TLocation where = wanted;
    const TReadSettings settings = TReadSettings::FromOptions(Options());
    int rc;
    bool local = false;
    for (;;) {
        CReader reader(*this, settings);
        rc = reader.Read(where);
        local = reader.Local();
        const bool goUp = rc == ENOTDIR || rc == ENAMETOOLONG || rc == EACCES;
        if (!goUp || IsRootPath(where.path)) break;
        m_events->ShowMessage(Westring(Estring::ErrorText(rc).Text()));
        FreeEntries();
        where.path = ParentPath(where.path);
    }
    m_events->ReadFinished();
    if (rc == kNoMoreNames || rc == 0) {
        if (rc == kNoMoreNames && local && m_tree)
            m_tree->DirectoryRead(Directory(), m_subdirs, m_directoryTotal);
        m_readError = 0;
    } else {
        m_readError = rc;
        if (rc != kNoMedium) m_events->ShowMessage(Westring(Estring::ErrorText(rc).Text()));
    }

    Sort();

    m_taggedCount = 0;
    m_taggedSize = 0;
    const bool stayed = !old.path.IsEmpty() && SameLocation(m_location, old);
    if (stayed && !kept.empty()) {
        std::vector<entry*> byName(m_entries.get(), m_entries.get() + m_count);
        std::sort(byName.begin(), byName.end(), ByName);
        for (const EntryPtr& e : kept) {
            auto it = std::lower_bound(byName.begin(), byName.end(), e.get(), ByName);
            if (it != byName.end() && wcscmp((*it)->name, e->name) == 0) {
                (*it)->tagged = e->tagged;
                (*it)->mark = e->mark;
            }
        }
        for (int i = 0; i < m_count; ++i) {
            if (m_entries[i]->tagged) {
                ++m_taggedCount;
                m_taggedSize += m_entries[i]->size;
            }
        }
    }

    const Westring key = Source().Title(Directory());
    if (stayed) {
        PlaceCursor(cursorName, oldCursor);
    } else if (old.source == m_location.source && PathIsBelow(old.path, Directory()) &&
               m_positions.FindExact(&key)) {
        const TPanelPosition* known = m_positions.FindExact(&key);
        m_first = known->firstVisible;
        PlaceCursor(known->cursorName, 0);
    } else {
        // A directory seen anew starts at its top.
        m_first = 0;
        m_cursor = 0;
    }
    return m_readError;
}
