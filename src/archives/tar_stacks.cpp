// TAR/GZIP, TAR/BZIP2 and TAR/XZ: the magic at offset 0 decides whether the
// type is tried at all; then the file, a decompression filter on it and the
// TAR reader on the filter.
#include "archives/tar_reader.h"

#include "foundation/bzip2_filter.h"
#include "foundation/gzip_filter.h"
#include "foundation/xz_filter.h"

namespace {

bool MagicAt0(CArchiveReadContext& c, const unsigned char* magic, size_t magicSize,
              size_t readSize) {
    unsigned char head[16];
    return c.ReadAt(0, head, readSize) && std::memcmp(head, magic, magicSize) == 0;
}

template <class Filter> ArchiveReadResult ReadThrough(CArchiveReadContext& c) {
    if (c.file.Seek(0) != 0) return ArchiveReadResult::Rejected;
    CRandomFileStreamRead source(&c.file);
    Filter filter(&source);
    return ReadTarStream(c, filter, false);
}

constexpr unsigned char kGzip[] = {0x1F, 0x8B};
constexpr unsigned char kBzip2[] = {'B', 'Z', 'h'};
constexpr unsigned char kXz[] = {0xFD, '7', 'z', 'X', 'Z', 0};

} // namespace

ArchiveReadResult ReadTarGzipArchive(CArchiveReadContext& c) {
    if (!MagicAt0(c, kGzip, sizeof kGzip, 10)) return ArchiveReadResult::Rejected;
    return ReadThrough<CStreamReadFilterGzip>(c);
}

ArchiveReadResult ReadTarBzip2Archive(CArchiveReadContext& c) {
    if (!MagicAt0(c, kBzip2, sizeof kBzip2, 3)) return ArchiveReadResult::Rejected;
    return ReadThrough<CStreamReadFilterBZip2>(c);
}

ArchiveReadResult ReadTarXzArchive(CArchiveReadContext& c) {
    if (!MagicAt0(c, kXz, sizeof kXz, 6)) return ArchiveReadResult::Rejected;
    return ReadThrough<CStreamReadFilterXz>(c);
}
