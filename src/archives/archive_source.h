// CArchiveSource: an open archive as a listing source. Paths inside it are
// "/"-separated with "/" the archive's top; listing a directory filters the
// entries read once when the archive was opened, so moving around inside
// never reads the file again. ".." at the top leads back to the directory
// holding the archive, the cursor on the archive's file. Nothing can be
// written or deleted here directly; members must be extracted before they
// are viewed or run.
#pragma once

#include "archives/archive.h"
#include "panels/listing_source.h"

#include <functional>
#include <memory>

class CArchiveSource final : public IListingSource {
public:
    // `outside` is where the archive file lies (the directory holding it).
    CArchiveSource(std::unique_ptr<CArchive> archive, TLocation outside);

    SourceKind Kind() const override { return SourceKind::Archive; }
    [[nodiscard]] int List(const Westring& path, IListingSink& sink) override;
    Westring LinkTarget(const Westring& path) override;
    [[nodiscard]] bool Volume(const Westring&, TVolumeInfo&) override { return false; }
    TSourceCapabilities Capabilities() const override { return {false, true, false}; }
    [[nodiscard]] bool Outside(TSourceExit& out) const override;
    Westring Title(const Westring& path) const override;

    const CArchive& Archive() const { return *m_archive; }

private:
    std::unique_ptr<CArchive> m_archive;
    TLocation m_outside;
    Westring m_fileName;
};

// The archive path inside a source ("/a/b" -> "a/b", "/" -> "").
Westring ArchiveDirectoryOf(const Westring& sourcePath);

struct TArchiveOpenResult {
    ListingSourcePtr source; // null when the file was not entered
    int type = kArchiveNone;
    // Why not, for a message box with the archive's name; empty when the
    // file is simply no archive or the user cancelled.
    Estring message;
};
// Opens the archive at `archivePath` (a local file in `holder`). `cancel`
// is asked between members with the count read so far; true stops.
TArchiveOpenResult OpenArchiveSource(const Westring& archivePath, const TLocation& holder,
                                     std::function<bool(int)> cancel = nullptr);
