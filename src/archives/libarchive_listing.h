// Listing an archive through libarchive, headers only: the 7z reader and
// the last resort for formats without a reader of our own. libarchive reads
// the open file through callbacks (read, skip, seek), so it sees exactly the
// file the other readers saw.
#pragma once

#include "archives/archive_reader.h"

struct archive;

// Registers the formats wanted on a fresh reader.
using TLibarchiveFormats = void (*)(archive* a);

// type: out, the libarchive format code of the archive (0 when none).
ArchiveReadResult ListWithLibarchive(CArchiveReadContext& context, TLibarchiveFormats formats,
                                     int& format);
