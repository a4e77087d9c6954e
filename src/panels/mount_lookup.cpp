/*
 * Finds which mounted file system holds a path by scanning /proc/self/mounts, and checks whether a
 * file-system type name appears in a separated list.
 */
#include "panels/mount_lookup.h"

#include <cstdio>
#include <cstring>
#include <mntent.h>
#include <strings.h>

namespace {

// True when mount point `mp` contains `path` (both absolute).
bool Contains(const char* mp, const char* path) {
    const size_t n = strlen(mp);
    // The root mount holds every absolute path. Any other mount point must be followed by "/" or
    // the end, so "/mnt" holds "/mnt/x" but not "/mntx".
    if (n == 1 && mp[0] == '/') return path[0] == '/';
    return strncmp(mp, path, n) == 0 && (path[n] == '/' || path[n] == 0);
}

} // namespace

bool LookupMount(const Westring& path, TMountInfo& info) {
    FILE* table = setmntent("/proc/self/mounts", "r");
    if (!table) return false;
    const Estring target = path.ToUtf8();
    size_t best = 0;
    bool found = false;
    mntent entry;
    char buffer[4096];
    // getmntent_r fills entry with pointers into buffer. The longest containing mount point wins,
    // so for "/home/u", "/home" beats "/".
    while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
        const size_t length = strlen(entry.mnt_dir);
        // ">=" so that the last of several mounts on the same point wins: it
        // is the one on top.
        if (Contains(entry.mnt_dir, target.Text()) && (!found || length >= best)) {
            info.fsType = entry.mnt_type;
            info.label = entry.mnt_fsname;
            info.mountPoint = entry.mnt_dir;
            best = length;
            found = true;
        }
    }
    endmntent(table);
    return found;
}

bool FsTypeInList(const Westring& fsType, const Estring& list) {
    if (fsType.IsEmpty()) return false;
    const Estring type = fsType.ToUtf8();
    const char* p = list.Text();
    while (*p) {
        // Skips separators and then takes one name. A match needs the same length and equal text
        // ignoring case, so in "ext4, XFS;nfs" the type "xfs" matches but "ext" does not.
        while (*p == ' ' || *p == ',' || *p == ';' || *p == '\t')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != ',' && *p != ';' && *p != '\t')
            ++p;
        const size_t n = static_cast<size_t>(p - start);
        if (n && n == static_cast<size_t>(type.Length()) && strncasecmp(start, type.Text(), n) == 0)
            return true;
    }
    return false;
}
