/*
 * Presents an opened CArchive as a listing source for panels. Paths are turned into directories
 * inside the archive, and listings come from the archive's index. Leaving returns to the location
 * that held the archive file, with the cursor on its name. OpenArchiveSource reads the archive
 * once, optionally feeding the caller's cancel test the count of entries read so far.
 */
#include "archives/archive_source.h"

#include "archives/archive_panel_entry.h"
#include "panels/dir_search.h"

#include <cerrno>

// Strips leading and trailing slashes: "/a/b/" becomes "a/b", and "/" becomes the top "".
Westring ArchiveDirectoryOf(const Westring& sourcePath) {
    int start = 0;
    int end = sourcePath.Length();
    while (start < end && sourcePath.At(start) == L'/')
        ++start;
    while (end > start && sourcePath.At(end - 1) == L'/')
        --end;
    return sourcePath.Mid(start, end - start);
}

CArchiveSource::CArchiveSource(std::unique_ptr<CArchive> archive, TLocation outside)
    : m_archive(std::move(archive)), m_outside(std::move(outside)),
      m_fileName(m_archive->Path().NamePart()) {}

int CArchiveSource::List(const Westring& path, IListingSink& sink) {
    std::vector<EntryPtr> entries;
    // Returns ENOENT for an unknown directory, 0 when the sink refuses an entry, and kNoMoreNames
    // once every entry was delivered.
    if (!ListArchiveDirectory(*m_archive, ArchiveDirectoryOf(path), entries)) return ENOENT;
    for (EntryPtr& e : entries)
        if (!sink.Add(std::move(e))) return 0;
    return kNoMoreNames;
}

Westring CArchiveSource::LinkTarget(const Westring& path) {
    const Westring inside = ArchiveDirectoryOf(path);
    const int slash = inside.FindLast(L'/');
    const Westring dir = slash < 0 ? Westring() : inside.Left(slash);
    const Westring name = slash < 0 ? inside : inside.Mid(slash + 1);
    // Searches the parent directory's entries for a link with that exact name. An empty result
    // means none matched.
    for (const TArchiveEntry* e : m_archive->EntriesIn(dir))
        if (e->linkTarget && e->Name() == std::wstring_view(name.Text(), size_t(name.Length())))
            return Westring(e->linkTarget);
    return Westring();
}

bool CArchiveSource::Outside(TSourceExit& out) const {
    out.location = m_outside;
    out.cursorName = m_fileName;
    return true;
}

Westring CArchiveSource::Title(const Westring& path) const {
    const Westring inside = ArchiveDirectoryOf(path);
    return inside.IsEmpty() ? m_archive->Path() : m_archive->Path() + L"/" + inside;
}

TArchiveOpenResult OpenArchiveSource(const Westring& archivePath, const TLocation& holder,
                                     std::function<bool(int)> cancel) {
    TArchiveOpenResult result;
    auto archive = std::make_unique<CArchive>();
    if (cancel) {
        CArchive* reading = archive.get();
        archive->SetCancelCheck([reading, cancel] { return cancel(reading->Entries().Count()); });
    }
    result.type = archive->OpenArchive(archivePath);
    // The check may refer to a progress display that ends with this call.
    archive->SetCancelCheck(nullptr);
    if (result.type == kArchiveNone) {
        // A cancelled open carries no message, so callers can tell it apart from a failure.
        if (!archive->WasCancelled()) result.message = archive->ErrorMessage();
        return result;
    }
    result.source = std::make_shared<CArchiveSource>(std::move(archive), holder);
    return result;
}
