// Archive entries as panel entries: what a panel shows for a member of an
// archive. Formats without Unix modes get the modes an extracted member
// would most likely have (0644 files, 0755 directories), the PC attribute
// bits a format keeps stay, and a name starting with "." is hidden as on
// disk.
#pragma once

#include "archives/archive.h"
#include "panels/entry.h"

#include <vector>

[[nodiscard]] EntryPtr MakePanelEntry(const TArchiveEntry& member);
// The panel entries of one directory of an open archive ("" is the top);
// false when the archive holds no such directory.
[[nodiscard]] bool ListArchiveDirectory(const CArchive& archive, const Westring& dir,
                                        std::vector<EntryPtr>& out);
