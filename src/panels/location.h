// Path arithmetic inside a listing source ("/"-separated, "/" the top) and
// the questions the shell asks about a location: is it the local file
// system, and which local directory stands nearest to it (an archive's
// location answers with the directory holding the archive file).
#pragma once

#include "panels/listing_source.h"

// An absolute path without "." and ".." components or doubled slashes.
[[nodiscard]] Westring NormalPath(const Westring& path);
// The parent of a path ("/" stays "/").
[[nodiscard]] Westring ParentPath(const Westring& path);
// `directory` joined with one name.
[[nodiscard]] Westring ChildPath(const Westring& directory, const wchar_t* name);

[[nodiscard]] bool IsLocal(const TLocation& location);
// Same source and exactly the same path.
[[nodiscard]] bool SameLocation(const TLocation& a, const TLocation& b);
// The location itself when it is local, else the place its source leads
// out to, followed until a local one; empty when there is none.
[[nodiscard]] Westring NearestLocalDirectory(const TLocation& location);
