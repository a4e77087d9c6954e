/*
 * Maps an archive type code to its short display name, one table slot per code.
 */
#include "archives/archive_types.h"

const char* ArchiveTypeName(int type) noexcept {
    static const char* const kNames[kArchiveTypeCount] = {
        "ZIP",   "RAR", "LHARC",    "ARJ",       "ACE",    "HA",      "GZIP", "TAR",  "7ZIP",
        "BZIP2", "XZ",  "TAR/GZIP", "TAR/BZIP2", "TAR/XZ", "ISO9660", "CAB",  "CPIO",
    };
    // kArchiveNone and codes from kArchiveTypeCount up give an empty string.
    return type >= 0 && type < kArchiveTypeCount ? kNames[type] : "";
}
