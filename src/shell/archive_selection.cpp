// What the archive commands work on: the selected entries as archiver
// names, the check for members that would leave a target directory, and
// reading the archive again after a change.
#include "shell/archive_commands.h"

#include "archives/archive_source.h"
#include "shell/archiver_command.h"
#include "shell/file_panel.h"

#include <cstdio>

namespace {

// "a/../b", "../b", "/b": a name whose extraction could land elsewhere.
bool Climbs(std::wstring_view name) {
    // Absolute names count as climbing. Each slash-separated component is then compared with "..":
    // "a/../b" is caught at its second component, while "a/..b" passes.
    if (!name.empty() && name.front() == L'/') return true;
    size_t start = 0;
    // The bound is <= so the last component is still checked when no slash follows it. A trailing
    // slash adds one empty component, which is harmless.
    while (start <= name.size()) {
        size_t end = name.find(L'/', start);
        if (end == std::wstring_view::npos) end = name.size();
        if (name.substr(start, end - start) == L"..") return true;
        start = end + 1;
    }
    return false;
}

// Joins an entry's directory and name; when either part is empty, the other is returned alone.
std::wstring FullName(const TArchiveEntry& e) {
    if (e.pathLength == 0) return std::wstring(e.Name());
    if (e.nameLength == 0) return std::wstring(e.Path());
    return std::wstring(e.Path()) + L"/" + std::wstring(e.Name());
}

} // namespace

// The panel must report an archive kind and the source must also cast to CArchiveSource; otherwise
// null is returned.
CArchiveSource* ShownArchive(CFilePanel& panel) {
    const TLocation& where = panel.Model().Location();
    if (!where.source || where.source->Kind() != SourceKind::Archive) return nullptr;
    return dynamic_cast<CArchiveSource*>(where.source.get());
}

std::vector<TArchiverName> SelectedNames(CFilePanel& panel, std::vector<int>& indexes) {
    CPanel& model = panel.Model();
    const CArchiveSource* archive = ShownArchive(panel);
    // Archive panels prefix names with the directory inside the archive; local panels give bare
    // names.
    const std::wstring dir = archive ? ToWstring(ArchiveDirectoryOf(model.Directory())) : L"";
    std::vector<TArchiverName> names;
    indexes.clear();
    const bool tagged = model.TaggedCount() > 0;
    for (int i = 0; i < model.Count(); ++i) {
        const entry* e = model.At(i);
        if (!e || e->IsParent()) continue;
        // With any tags, only tagged entries count; with none, only the cursor entry does. So ".."
        // under the cursor yields an empty list.
        if (tagged ? !e->tagged : i != model.Cursor()) continue;
        TArchiverName n;
        const std::wstring name(e->name, static_cast<size_t>(e->nameLength));
        n.path = dir.empty() ? name : dir + L"/" + name;
        n.directory = e->IsDirectory();
        if (archive) {
            // If several entries have the same name, the last match sets dotSlash.
            for (const TArchiveEntry* m : archive->Archive().EntriesIn(Westring(dir.c_str())))
                if (m->Name() == name) n.dotSlash = m->dotSlash;
        }
        names.push_back(std::move(n));
        indexes.push_back(i);
    }
    return names;
}

std::wstring UnsafeMemberName(const CArchiveSource& archive,
                              const std::vector<TArchiverName>& names) {
    for (const TArchiverName& n : names) {
        if (Climbs(n.path)) return n.path;
        if (!n.directory) continue;
        // The directory's members go as a pattern: a stored name below it
        // that climbs back out would go along.
        const std::wstring prefix = n.path + L"/";
        // Every entry of the whole archive is scanned, once for each selected directory.
        for (const TArchiveEntry* e : archive.Archive().Entries().Entries()) {
            const std::wstring full = FullName(*e);
            // The prefix ends in a slash, so "doc" does not match "docs/x".
            if (full.compare(0, prefix.size(), prefix) == 0 && Climbs(full)) return full;
        }
    }
    return {};
}

void UntagEntry(CFilePanel& panel, int index) {
    CPanel& model = panel.Model();
    entry* e = model.At(index);
    if (!e || !e->tagged) return;
    e->tagged = 0;
    // Totals drop by one entry and its size. Untagged entries return early above, so the totals
    // are never lowered twice.
    model.SetTagTotals(model.TaggedCount() - 1, model.TaggedSize() - e->size);
}

bool RereadArchive(CFilePanel& panel) {
    CArchiveSource* archive = ShownArchive(panel);
    if (!archive) return false;
    TSourceExit out;
    // Without an outside location, nothing is reread and the panel stays where it is.
    if (!archive->Outside(out)) return false;
    const Westring file = archive->Archive().Path();
    const Westring inside = panel.Model().Directory();
    const entry* current = panel.Model().At(panel.Model().Cursor());
    const Westring cursor = current ? Westring(current->name) : Westring();
    TArchiveOpenResult opened = OpenArchiveSource(file, out.location);
    if (!opened.source) {
        // Gone or no archive any more: back to the directory holding it.
        panel.ChangeLocation(out.location, out.cursorName);
        return false;
    }
    // The archive is reopened at the same inside directory, with the cursor name it had before.
    panel.ChangeLocation(TLocation{opened.source, inside}, cursor);
    return true;
}

std::wstring FileCount(size_t count) {
    wchar_t text[48];
    // Gives " 1 file " with a trailing space for one and " 3 files" for three.
    std::swprintf(text, 48, L" %zu file%lc", count, count == 1 ? L' ' : L's');
    return text;
}
