// IListingSource: a place a panel can show, as directories of entries: the
// local file system, an archive, or anything else that can list itself. A
// panel's location is a source plus a path inside it; paths inside every
// source are "/"-separated, "/" is the source's top and "/a/b" lies below it,
// so the panel does the same path arithmetic everywhere (panels/location.h).
// The panel's read applies its own keep/drop rules (hidden files, the
// filter, "." and "..", the case filter) to whatever a source lists; the
// directory tree and the mount look-up are fed only by local sources.
// Implementations are shared (std::shared_ptr): a location leading out of a
// source (".." at an archive's top) refers to the source it leads to.
#pragma once

#include "foundation/westring.h"
#include "panels/entry.h"

#include <memory>

enum class SourceKind { LocalDirectory, Archive, Other };

// What a place allows; the file operations decide by these (copy versus
// extract, delete directly or through an archiver).
struct TSourceCapabilities {
    bool writable = false;        // files may be written, renamed and made in it directly
    bool needsExtraction = false; // a file must be extracted before it is viewed, edited or run
    bool canDelete = false;       // entries can be deleted (directly or by the source's own means)
};

// The volume a path lies on (the info view, the case filter).
struct TVolumeInfo {
    Westring fsType;
    Westring label;
    Westring mountPoint;
};

// Receives the entries of one listing.
class IListingSink {
public:
    virtual ~IListingSink() = default;
    // One entry, handed over; false asks the source to stop listing (the
    // user cancelled).
    [[nodiscard]] virtual bool Add(EntryPtr entry) = 0;
};

class IListingSource;
using ListingSourcePtr = std::shared_ptr<IListingSource>;

// A place: a source and a path inside it.
struct TLocation {
    ListingSourcePtr source;
    Westring path;
};

// Where ".." at a source's top leads, and the name the cursor goes to there
// (the archive file that was entered).
struct TSourceExit {
    TLocation location;
    Westring cursorName;
};

class IListingSource {
public:
    virtual ~IListingSource() = default;

    virtual SourceKind Kind() const = 0;
    // Lists the directory `path` into `sink`: every name, hidden ones and
    // ".." included when the source has them, as entries filled the way a
    // directory search fills them (attributes, mode, owner, group, size,
    // time; tag and mark bytes 0, cached values -1). Returns kNoMoreNames
    // (dir_search.h) when the whole directory was listed, 0 when the sink
    // stopped it, otherwise an errno value (ENOENT, EACCES, ENOTDIR, ...)
    // or kNoMedium.
    [[nodiscard]] virtual int List(const Westring& path, IListingSink& sink) = 0;
    // The target text of the symbolic link at `path`; empty when it is not
    // a link or cannot be read.
    virtual Westring LinkTarget(const Westring& path) = 0;
    // The volume `path` lies on; false when there is nothing to tell.
    [[nodiscard]] virtual bool Volume(const Westring& path, TVolumeInfo& out) = 0;
    virtual TSourceCapabilities Capabilities() const = 0;
    // Where ".." at the top ("/") leads; false when nowhere (the local
    // root), so the top shows no "..".
    [[nodiscard]] virtual bool Outside(TSourceExit& out) const = 0;
    // What the panel's frame and the window title show for `path`.
    virtual Westring Title(const Westring& path) const = 0;
};
