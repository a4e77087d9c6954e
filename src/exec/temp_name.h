// Unique temporary files. The directory is TMP, else TEMP, else /tmp. A name
// is "OX#" with the low 16 bits of the process id, "." and a counter, then
// "." and random letters, and the file is created exclusively with mode 0600:
// nobody can choose the name in advance or slip a link in its place.
#pragma once

#include <string>

std::string TemporaryDirectory();

// Creates the file in dir (empty: TemporaryDirectory()). Returns an open
// descriptor (the caller closes it) and sets path, or returns -errno.
[[nodiscard]] int CreateTemporaryFile(const std::string& dir, std::string& path);
