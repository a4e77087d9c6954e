// The last resort when every reader of the fixed order declined: RAR 5, LHA
// with header levels 2 and 3, ISO 9660, CAB and CPIO through libarchive.
// Only formats with a real signature are asked, so a text file never turns
// into an archive here.
#include "archives/archive_types.h"
#include "archives/libarchive_listing.h"

#include <archive.h>

ArchiveReadResult ReadOtherArchive(CArchiveReadContext& c, int& type) {
    int format = 0;
    const ArchiveReadResult result = ListWithLibarchive(
        c,
        [](archive* a) {
            archive_read_support_format_rar5(a);
            archive_read_support_format_lha(a);
            archive_read_support_format_iso9660(a);
            archive_read_support_format_cab(a);
            archive_read_support_format_cpio(a);
        },
        format);
    switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_RAR_V5:
        type = kArchiveRar;
        break;
    case ARCHIVE_FORMAT_LHA:
        type = kArchiveLharc;
        break;
    case ARCHIVE_FORMAT_ISO9660:
        type = kArchiveIso9660;
        break;
    case ARCHIVE_FORMAT_CAB:
        type = kArchiveCab;
        break;
    case ARCHIVE_FORMAT_CPIO:
        type = kArchiveCpio;
        break;
    default:
        type = kArchiveNone;
        break;
    }
    if (result == ArchiveReadResult::Accepted && type == kArchiveNone)
        return ArchiveReadResult::Rejected;
    return result;
}
