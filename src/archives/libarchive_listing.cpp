/*
 * Lists an archive's members through libarchive, which reads the already opened file through read,
 * seek and skip callbacks that all move one shared position in TSource. ListWithLibarchive holds a
 * UTF-8 thread locale for the whole call, registers the wanted formats and turns each header into
 * a TArchiveMember for the store.
 */
#include "archives/libarchive_listing.h"

#include <archive.h>
#include <archive_entry.h>
#include <clocale>
#include <locale.h>
#include <memory>

namespace {

struct TSource {
    CArchiveReadContext* context;
    uint64_t position = 0;
    // ReadCallback hands libarchive this buffer and refills it on each call, so a block lasts only
    // until the next read; a return of 0 means the file has ended.
    std::unique_ptr<unsigned char[]> buffer{new unsigned char[65536]};
};

la_ssize_t ReadCallback(archive*, void* data, const void** block) {
    auto* s = static_cast<TSource*>(data);
    const size_t got = s->context->ReadSome(s->position, s->buffer.get(), 65536);
    s->position += got;
    *block = s->buffer.get();
    return la_ssize_t(got);
}

la_int64_t SeekCallback(archive*, void* data, la_int64_t offset, int whence) {
    auto* s = static_cast<TSource*>(data);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(s->position);
    else if (whence == SEEK_END)
        base = int64_t(s->context->fileSize);
    // SEEK_SET counts from 0. Example: SEEK_END with offset -22 on a 1000-byte file moves to 978
    // and returns it.
    const int64_t target = base + offset;
    if (target < 0) return ARCHIVE_FATAL;
    s->position = uint64_t(target);
    return target;
}

la_int64_t SkipCallback(archive*, void* data, la_int64_t request) {
    auto* s = static_cast<TSource*>(data);
    const uint64_t size = s->context->fileSize;
    const uint64_t left = s->position < size ? size - s->position : 0;
    // A skip never passes the end and never goes back: at 900 of 1000 bytes a request of 500 skips
    // 100, and a negative request skips 0.
    const uint64_t skip = request < 0 ? 0 : uint64_t(request) < left ? uint64_t(request) : left;
    s->position += skip;
    return la_int64_t(skip);
}

// libarchive converts names through the thread's locale; make it UTF-8 for
// the time of the listing so wide names survive a "C" process locale.
class CUtf8Locale {
public:
    // When C.UTF-8 cannot be made, nothing is switched and the current locale stays. Copying is
    // barred so the locale is freed once.
    CUtf8Locale() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        if (m_locale) m_previous = uselocale(m_locale);
    }
    ~CUtf8Locale() {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    CUtf8Locale(const CUtf8Locale&) = delete;
    CUtf8Locale& operator=(const CUtf8Locale&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = nullptr;
};

struct TArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

// Prefers the UTF-8 form, then the raw bytes through the archive's name decoder; with neither, the
// text is left empty.
void Text(CArchiveReadContext& c, const char* utf8, const char* raw, std::wstring& out) {
    if (utf8)
        CArchiveNameDecoder::DecodeUtf8(utf8, std::strlen(utf8), out);
    else if (raw)
        c.names.Decode(raw, std::strlen(raw), out);
    else
        out.clear();
}

} // namespace

ArchiveReadResult ListWithLibarchive(CArchiveReadContext& c, TLibarchiveFormats formats,
                                     int& format) {
    format = 0;
    CUtf8Locale utf8;
    std::unique_ptr<archive, TArchiveFree> a(archive_read_new());
    if (!a) return ArchiveReadResult::Rejected;
    formats(a.get());
    // Only the unfiltered stream is registered, so no decompression filter is tried.
    archive_read_support_filter_none(a.get());
    TSource source{&c};
    archive_read_set_callback_data(a.get(), &source);
    archive_read_set_read_callback(a.get(), ReadCallback);
    archive_read_set_seek_callback(a.get(), SeekCallback);
    archive_read_set_skip_callback(a.get(), SkipCallback);
    if (archive_read_open1(a.get()) != ARCHIVE_OK) return ArchiveReadResult::Rejected;

    TArchiveMember& m = c.member;
    int members = 0;
    int retries = 0;
    for (;;) {
        archive_entry* e = nullptr;
        const int status = archive_read_next_header(a.get(), &e);
        if (status == ARCHIVE_EOF) {
            format = archive_format(a.get());
            break;
        }
        // An ARCHIVE_RETRY is asked again, up to 15 times over the whole listing.
        if (status == ARCHIVE_RETRY && ++retries < 16) continue;
        // Only ARCHIVE_FAILED and ARCHIVE_FATAL end the listing; an entry read with a warning is
        // still listed.
        if (status < ARCHIVE_WARN) break;
        format = archive_format(a.get());
        // Cancellation is asked before the first member and then once every 256 members.
        if ((members & 255) == 0 && c.Cancelled()) return ArchiveReadResult::Cancelled;
        m.Reset();
        // libarchive names are taken as stored, so Add leaves their backslashes as they are.
        m.convertBackslashes = false;
        Text(c, archive_entry_pathname_utf8(e), archive_entry_pathname(e), m.name);
        const unsigned type = archive_entry_filetype(e);
        if (type == AE_IFDIR) m.attributes |= kArchiveAttrDirectory;
        if (type == AE_IFLNK) {
            m.hasLink = true;
            Text(c, archive_entry_symlink_utf8(e), archive_entry_symlink(e), m.linkTarget);
        }
        m.size = archive_entry_size_is_set(e) ? uint64_t(archive_entry_size(e)) : 0;
        m.mtimeSec = archive_entry_mtime(e);
        m.mtimeNsec = uint32_t(archive_entry_mtime_nsec(e));
        m.mode = archive_entry_mode(e);
        m.owner = uint32_t(archive_entry_uid(e));
        m.group = uint32_t(archive_entry_gid(e));
        c.store.Add(m);
        ++members;
    }
    // A recognised but empty archive is still accepted; only no members with format code 0 rejects
    // the file.
    if (members == 0 && format == 0) return ArchiveReadResult::Rejected;
    return ArchiveReadResult::Accepted;
}
