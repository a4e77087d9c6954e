/*
 * Implements the read context the format readers share: bounds-checked reads from the archive
 * file, the cancel poll and cached DOS time conversion.
 */
#include "archives/archive_reader.h"

#include <ctime>

CArchiveReadContext::CArchiveReadContext(StdFile& file_, uint64_t fileSize_,
                                         ArchiveEntryStore& store_,
                                         const CArchiveNameDecoder& names_,
                                         std::function<bool()> cancel)
    : file(file_), fileSize(fileSize_), store(store_), names(names_), m_cancel(std::move(cancel)) {}

bool CArchiveReadContext::ReadAt(uint64_t offset, void* buffer, size_t count) {
    // Checked without addition, so no sum can overflow. A count past the end fails before any
    // seek.
    if (offset > fileSize || count > fileSize - offset) return false;
    return ReadSome(offset, buffer, count) == count;
}

size_t CArchiveReadContext::ReadSome(uint64_t offset, void* buffer, size_t count) {
    if (file.Seek(offset) != 0) return 0;
    size_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < count) {
        size_t got = 0;
        // A zero-byte read counts as end of file.
        if (file.Read(out + total, count - total, got) != 0 || got == 0) break;
        total += got;
    }
    return total;
}

bool CArchiveReadContext::Cancelled() {
    return m_cancel && m_cancel();
}

int64_t CArchiveReadContext::DosTime(uint16_t date, uint16_t time) {
    const uint32_t hour = (time >> 11) & 0x1F;
    const uint32_t key = uint32_t(date) << 5 | hour;
    // The cache keys on date and hour, so mktime runs once per hour. Example: 14:35:22 has hour
    // 14, minute 35 and 11 two-second units, so it is the 14:00 value plus 35*60 + 22 = 2122
    // seconds.
    THourCache& slot = m_hours[(key ^ (key >> 6)) & 63];
    if (slot.key != key) {
        tm t{};
        t.tm_mday = date & 0x1F;
        t.tm_mon = ((date >> 5) & 0x0F) - 1;
        t.tm_year = ((date >> 9) & 0x7F) + 80;
        t.tm_hour = int(hour);
        t.tm_isdst = -1;
        slot.key = key;
        slot.seconds = int64_t(mktime(&t));
    }
    return slot.seconds + ((time >> 5) & 0x3F) * 60 + (time & 0x1F) * 2;
}
