// What every reader gets: the open file and its size, the store to add
// members to, the name decoder and the cancel request; and what it gives
// back: accepted, rejected (silently: the next type is tried), failed with a
// message for the user, or cancelled. Small helpers for the header walks:
// exact reads at an offset, little-endian fields, DOS times.
#pragma once

#include "archives/archive_names.h"
#include "archives/archive_store.h"
#include "foundation/estring.h"
#include "foundation/std_file.h"
#include "foundation/westring.h"

#include <cstdint>
#include <cstring>
#include <functional>

enum class ArchiveReadResult { Accepted, Rejected, Failed, Cancelled };

class CArchiveReadContext {
public:
    CArchiveReadContext(StdFile& file, uint64_t fileSize, ArchiveEntryStore& store,
                        const CArchiveNameDecoder& names, std::function<bool()> cancel);

    StdFile& file;
    const uint64_t fileSize;
    ArchiveEntryStore& store;
    const CArchiveNameDecoder& names;
    Westring archivePath;  // for names derived from the file's own name
    TArchiveMember member; // scratch for the reader's members
    Estring message;       // the reason, with ArchiveReadResult::Failed

    // Exactly count bytes at offset; false past the end or on an error.
    [[nodiscard]] bool ReadAt(uint64_t offset, void* buffer, size_t count);
    // Up to count bytes at offset; the number read.
    size_t ReadSome(uint64_t offset, void* buffer, size_t count);
    // Polled by the readers between members.
    bool Cancelled();
    ArchiveReadResult Fail(const char* text) {
        message = text;
        return ArchiveReadResult::Failed;
    }
    // A DOS date and time (local time) as seconds since 1970; a few
    // distinct hours are converted through mktime, the rest is arithmetic.
    int64_t DosTime(uint16_t date, uint16_t time);

private:
    std::function<bool()> m_cancel;
    struct THourCache {
        uint32_t key = ~0u;
        int64_t seconds = 0;
    };
    THourCache m_hours[64];
};

inline uint16_t Get16(const unsigned char* p) noexcept {
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t Get32(const unsigned char* p) noexcept {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t Get64(const unsigned char* p) noexcept {
    return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32;
}

// The readers, in the order detection tries them.
ArchiveReadResult ReadZipArchive(CArchiveReadContext& context);
ArchiveReadResult ReadRarArchive(CArchiveReadContext& context);
ArchiveReadResult ReadLhaArchive(CArchiveReadContext& context);
ArchiveReadResult ReadArjArchive(CArchiveReadContext& context);
ArchiveReadResult ReadAceArchive(CArchiveReadContext& context);
ArchiveReadResult ReadHaArchive(CArchiveReadContext& context);
ArchiveReadResult ReadTarGzipArchive(CArchiveReadContext& context);
ArchiveReadResult ReadGzipFile(CArchiveReadContext& context);
ArchiveReadResult ReadTarArchive(CArchiveReadContext& context);
ArchiveReadResult Read7ZipArchive(CArchiveReadContext& context);
ArchiveReadResult ReadTarBzip2Archive(CArchiveReadContext& context);
ArchiveReadResult ReadBzip2File(CArchiveReadContext& context);
ArchiveReadResult ReadTarXzArchive(CArchiveReadContext& context);
ArchiveReadResult ReadXzFile(CArchiveReadContext& context);
// Formats no reader above takes (RAR 5, LHA levels 2 and 3, ISO 9660, CAB,
// CPIO), listed through libarchive; type is set to the code to report.
ArchiveReadResult ReadOtherArchive(CArchiveReadContext& context, int& type);
