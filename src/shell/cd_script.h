// The change-directory script written at exit for `-x`: a line holding ":" and
// a line `cd "<directory>"`, both ended by CR LF, nothing else. The directory is
// quoted so that no directory name can add a command to the calling shell.
#pragma once

#include <string>

namespace ox {

// The directory the calling shell should change to: the panel's directory, or,
// when the panel shows the inside of an archive, the directory holding the
// archive file (its path cut at the last '/'; "/" for an archive at the root).
[[nodiscard]] std::string ChangeDirTarget(const std::string& panelDir,
                                          const std::string& archiveFile);

// The script text for `dir`. Inside the double quotes the characters the shell
// still expands there (" $ ` \) are escaped; a name holding a line break cannot
// be expressed on one double-quoted line and is single-quoted instead.
[[nodiscard]] std::string ChangeDirScript(const std::string& dir);

// Creates or truncates `path` and writes ChangeDirScript(dir) to it. Returns
// 0 on success or the errno of the failing call.
[[nodiscard]] int WriteChangeDirScript(const std::string& path, const std::string& dir);

} // namespace ox
