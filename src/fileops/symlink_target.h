// The target text of a new symbolic link: the target's absolute path, or a
// path relative to the directory that holds the link. Relative: both paths
// are normalised and split into components; each component of the link's
// directory beyond the shared leading ones becomes "..", followed by the
// target's components beyond them ("/a/b/c" to "/a/x/y" gives "../../x/y").
// Paths are byte strings as the system takes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The components of an absolute path with "." and ".." resolved textually
// and doubled slashes dropped ("/a/./b//../c" -> {"a", "c"}).
std::vector<std::string> PathComponents(std::string_view absolutePath);

// The relative text that reaches target from linkDirectory (both absolute).
// A target that is the directory itself gives ".".
std::string RelativeLinkTarget(std::string_view linkDirectory, std::string_view target);
