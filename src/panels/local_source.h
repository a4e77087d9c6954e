// CLocalDirectorySource: the local file system as a listing source. Lists
// with the directory search (panel flags: everything, new records), reads
// link targets with readlink, names the volume from the mount table; it is
// writable and its top, "/", leads nowhere.
#pragma once

#include "panels/listing_source.h"

class CLocalDirectorySource final : public IListingSource {
public:
    SourceKind Kind() const override { return SourceKind::LocalDirectory; }
    [[nodiscard]] int List(const Westring& path, IListingSink& sink) override;
    Westring LinkTarget(const Westring& path) override;
    [[nodiscard]] bool Volume(const Westring& path, TVolumeInfo& out) override;
    TSourceCapabilities Capabilities() const override { return {true, false, true}; }
    [[nodiscard]] bool Outside(TSourceExit&) const override { return false; }
    Westring Title(const Westring& path) const override { return path; }

    // 0 when the directory can be opened for listing, else the errno value.
    [[nodiscard]] static int CanOpen(const Westring& path);
};

// The one local source every panel starts with.
const ListingSourcePtr& LocalDirectories();
// A location on the local file system.
TLocation LocalLocation(const Westring& path);
