/*
 * Lists local directories through the directory search, reads symbolic links with readlink and
 * names the volume from the mount table; LocalDirectories hands out the single shared instance.
 */
#include "panels/local_source.h"

#include "panels/dir_search.h"
#include "panels/mount_lookup.h"

#include <cerrno>
#include <dirent.h>
#include <unistd.h>

int CLocalDirectorySource::List(const Westring& path, IListingSink& sink) {
    CDirSearch search;
    // An rc of 0 means a result is ready. The loop hands each result to the sink and returns the
    // first nonzero code unchanged, or returns 0 when the sink declines an entry.
    int rc = search.Start(path.WithTrailingSlash() + L"*", kSearchPanel);
    for (; rc == 0; rc = search.Next())
        if (!sink.Add(search.TakeResult())) return 0;
    return rc;
}

Westring CLocalDirectorySource::LinkTarget(const Westring& path) {
    char buffer[2048];
    // Reads at most 2047 bytes, so the terminator written at buffer[n] stays inside the array. A
    // failure or a zero-length result gives an empty target.
    const ssize_t n = readlink(path.ToUtf8().Text(), buffer, 2047);
    Westring target;
    if (n > 0) {
        buffer[n] = 0;
        target.FromUtf8(buffer, static_cast<int>(n));
    }
    return target;
}

bool CLocalDirectorySource::Volume(const Westring& path, TVolumeInfo& out) {
    TMountInfo mount;
    if (!LookupMount(path, mount)) return false;
    out = TVolumeInfo{mount.fsType, mount.label, mount.mountPoint};
    return true;
}

int CLocalDirectorySource::CanOpen(const Westring& path) {
    DIR* dir = opendir(path.ToUtf8().Text());
    if (!dir) return errno;
    closedir(dir);
    return 0;
}

const ListingSourcePtr& LocalDirectories() {
    // Created once on first call. SameLocation compares source pointers, so every local location
    // must use this one instance.
    static const ListingSourcePtr local = std::make_shared<CLocalDirectorySource>();
    return local;
}

TLocation LocalLocation(const Westring& path) {
    return TLocation{LocalDirectories(), path};
}
