// Where each copied or moved entry goes: the destination text of the copy
// dialog is checked and normalised once, then a destination path is built
// per source entry (into a directory, as a new name, or through a rename
// mask such as "*.bak"). Paths are bytes; the mask works on characters, so
// a UTF-8 character counts once and stray bytes count one each.
#pragma once

#include "fileops/file_system.h"

#include <string>
#include <string_view>

// The mask applied to a name: '*' copies up to the name's next '.', '?'
// one character, '.' skips past the name's next '.' and writes '.', other
// characters are written as they are. At most 2048 characters.
std::string ApplyRenameMask(std::string_view mask, std::string_view name);

struct TDestination {
    std::string path;       // normalised; the mask's directory when there is a mask
    std::string mask;       // empty: no rename mask
    bool directory = false; // marked as a directory (trailing "/", "..", a mask)
};

enum class DestinationCheck {
    Ok,
    InvalidPath,        // "Invalid path"
    DirectoryMissing,   // "Directory does not exist"
    NotAValidDirectory, // "Destination must be a valid directory"
};

// text relative to base (the source directory). A destination must be an
// existing directory or a device/FIFO to write into; with a single entry
// (itemCount 1) a name in an existing directory is accepted as well (the
// new name, or a file to overwrite).
[[nodiscard]] DestinationCheck ParseDestination(IFileSystem& fs, std::string_view base,
                                                std::string_view text, int itemCount,
                                                TDestination& out);

// The destination path of one source entry.
std::string DestinationFor(IFileSystem& fs, const TDestination& dest, const std::string& source);
