// 7z: the six-byte signature first, then the archive database through
// libarchive; members are listed, never unpacked.
#include "archives/libarchive_listing.h"

#include <archive.h>

ArchiveReadResult Read7ZipArchive(CArchiveReadContext& c) {
    static constexpr unsigned char kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
    unsigned char head[6];
    if (!c.ReadAt(0, head, 6) || std::memcmp(head, kSignature, 6) != 0)
        return ArchiveReadResult::Rejected;
    int format = 0;
    return ListWithLibarchive(
        c, [](archive* a) { archive_read_support_format_7zip(a); }, format);
}
