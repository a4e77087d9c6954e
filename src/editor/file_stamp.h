// What identifies the state of a file on disk for the editor: its
// modification time (to the nanosecond), size and inode. A file whose
// stamp differs from the one taken at loading was changed by someone else.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

struct TFileStamp {
    bool exists = false;
    int64_t sec = 0;
    int64_t nsec = 0;
    int64_t size = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
    mode_t mode = 0;

    // Same content as far as the system tells: time, size and file.
    bool SameAs(const TFileStamp& other) const {
        return exists == other.exists && sec == other.sec && nsec == other.nsec &&
               size == other.size && device == other.device && inode == other.inode;
    }
};

// The stamp of the file a path names (links followed); exists is false
// when there is none. errno-style error in *error when stat failed for
// another reason than a missing file.
TFileStamp StampOf(const std::string& path, int* error = nullptr);
