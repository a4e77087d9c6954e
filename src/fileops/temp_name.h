// Names for the temporary files an overwrite writes before it renames them
// over the old destination: hidden, in the destination's own directory (so
// the rename stays on one file system), short whatever the final name's
// length. Each call gives a fresh candidate; creators retry on EEXIST.
#pragma once

#include "fileops/file_system.h"

#include <cerrno>
#include <string>

std::string TempNameBeside(const std::string& path);

// Makes something at a fresh temporary name beside path: make(candidate)
// returns 0 or an errno value; EEXIST tries another name. Returns 0 with
// the name used, or the first other error.
template <class Make>
[[nodiscard]] int MakeAtTempName(const std::string& path, std::string& temp, Make make) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp = TempNameBeside(path);
        const int rc = make(temp);
        if (rc != EEXIST) return rc;
    }
    return EEXIST;
}
