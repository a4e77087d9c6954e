// Archive type codes and names. Codes 0-13 index the archiver records of the
// configuration; the higher codes are formats listed through libarchive only
// (no archiver record, so nothing can be extracted or changed through them).
#pragma once

enum ArchiveType : int {
    kArchiveNone = -1,
    kArchiveZip = 0,
    kArchiveRar = 1,
    kArchiveLharc = 2,
    kArchiveArj = 3,
    kArchiveAce = 4,
    kArchiveHa = 5,
    kArchiveGzip = 6,
    kArchiveTar = 7,
    kArchive7Zip = 8,
    kArchiveBzip2 = 9,
    kArchiveXz = 10,
    kArchiveTarGzip = 11,
    kArchiveTarBzip2 = 12,
    kArchiveTarXz = 13,
    kArchiveIso9660 = 14,
    kArchiveCab = 15,
    kArchiveCpio = 16,
};

inline constexpr int kArchiveTypeCount = 17;

// "ZIP", "RAR", ... "TAR/XZ", "ISO9660", "CAB", "CPIO"; "" for an unknown code.
const char* ArchiveTypeName(int type) noexcept;
// True for the types that have an archiver record in the configuration.
inline bool HasArchiver(int type) noexcept {
    return type >= 0 && type <= kArchiveTarXz;
}
