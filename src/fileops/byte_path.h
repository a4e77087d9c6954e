// Paths as byte strings: joining, the directory and name parts, and the
// textual normalisation the destination field goes through (absolute, no
// "." or ".." components, no doubled or trailing slashes). Names are never
// re-encoded here, so any byte sequence a file system holds survives.
#pragma once

#include <string>
#include <string_view>

std::string JoinPath(std::string_view dir, std::string_view name);
// "/a/b" -> "/a"; "/a" -> "/"; "b" -> ".".
std::string DirOf(std::string_view path);
// The last component ("/a/b/" -> "b").
std::string NameOf(std::string_view path);
// An absolute, normal form of text taken relative to base (itself
// absolute). False for an empty text or one holding a NUL.
[[nodiscard]] bool NormalizePath(std::string_view base, std::string_view text, std::string& out);
