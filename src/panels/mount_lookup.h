// The mounted file system that holds a path, from the mount table
// (/proc/self/mounts): its type name and its label (the mounted device or
// source). The longest mount point that is a prefix of the path wins.
#pragma once

#include "foundation/westring.h"

struct TMountInfo {
    Westring fsType;
    Westring label;
    Westring mountPoint;
};

// False when the mount table cannot be read or nothing matches.
[[nodiscard]] bool LookupMount(const Westring& path, TMountInfo& info);
// True when `fsType` is one of the names in `list` (blanks, commas or
// semicolons between them), case ignored.
[[nodiscard]] bool FsTypeInList(const Westring& fsType, const Estring& list);
