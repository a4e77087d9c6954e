// The rows of the file information window: label and value, in the order
// size, the three times, mode, hard links, inode (when not 0), type, link
// target (links only, also when dangling), owner and group. The entry is
// examined with lstat, so a link is described, not followed.
#pragma once

#include <string>
#include <sys/stat.h>
#include <vector>

struct TInfoRow {
    std::wstring label;
    std::wstring value;
};

struct TInfoStyle {
    bool thousandSep = false;
    int targetWidth = 60; // link targets are shortened to this
};

// The type name of a mode's file-type bits.
std::wstring FileTypeName(mode_t mode);

// Rows for a file described by st; linkTarget is the target text of a link.
std::vector<TInfoRow> FileInfoRowsFor(const struct stat& st, const std::string& linkTarget,
                                      const TInfoStyle& style);
// Rows for path; false (no rows) when lstat fails.
[[nodiscard]] bool FileInfoRows(const std::string& path, const TInfoStyle& style,
                                std::vector<TInfoRow>& rows);
