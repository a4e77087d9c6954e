/*
 * Lists the names of one directory that pass a mask and the search flags, and turns each one into
 * an entry record. Start splits the path into a directory and a mask, opens the directory and
 * calls Next. Next reads names until Examine accepts one. Examine widens the name, applies the
 * mask, runs lstat relative to the open directory, checks the directory flags and fills the result
 * through PrepareResult and FillEntryFromStat. The result record is reused by every Next unless
 * kSearchNewEntries asks for a new block each time.
 */
#include "panels/dir_search.h"

#include "foundation/path_compare.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Backtracks only to the last "*". For mask "a*c" and name "abc", the "*" first takes nothing and
// "c" fails against "b", so resume moves on one character, the "*" takes "b", and "c" then
// matches.
bool SimpleMaskMatch(const wchar_t* mask, const wchar_t* name) noexcept {
    // Iterative, remembering only the last "*": linear in practice and never
    // deep recursion on a hostile mask.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*mask == L'*') {
            star = ++mask;
            resume = name;
        } else if (*mask && (*mask == L'?' || *mask == *name)) {
            ++mask;
            ++name;
        } else if (star) {
            mask = star;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" still matches "abc".
    while (*mask == L'*')
        ++mask;
    return *mask == 0;
}

CDirSearch::CDirSearch(const Westring& baseDir)
    : m_base(baseDir), m_uid(geteuid()), m_gid(getegid()) {}

CDirSearch::~CDirSearch() {
    Close();
}

void CDirSearch::Close() noexcept {
    if (m_dir) {
        closedir(m_dir);
        m_dir = nullptr;
    }
}

int CDirSearch::Start(const Westring& path, uint32_t flags) {
    Close();
    m_flags = flags;
    // Everything after the last "/" is the mask, and an empty mask means "*". With no base,
    // "/etc/" gives directory "/etc" and mask "*", while "/x" gives an empty directory part that
    // the leading "/" turns into the root below.
    const int slash = path.FindLast(L'/');
    const Westring dirPart = slash >= 0 ? path.Left(slash) : Westring();
    m_mask = slash >= 0 ? path.Mid(slash + 1) : path;
    if (m_mask.IsEmpty()) m_mask = L"*";
    m_directory = m_base.IsEmpty() ? dirPart : m_base.WithTrailingSlash() + dirPart;
    // Reached only when neither the base nor the path names a directory: the root for an absolute
    // path, otherwise the current directory.
    if (m_directory.IsEmpty())
        m_directory = (IsRootPath(m_base) || path.At(0) == L'/') ? L"/" : L".";
    m_dir = opendir(m_directory.ToUtf8().Text());
    // The errno is kept so that a later Next reports the same error instead of kNoMoreNames.
    if (!m_dir) {
        m_lastError = errno;
        return m_lastError;
    }
    return Next();
}

int CDirSearch::Next() {
    if (!m_dir) return m_lastError ? m_lastError : kNoMoreNames;
    for (;;) {
        // readdir returns null both at the end and on an error, so errno is cleared first; a null
        // with errno still 0 is the end.
        errno = 0;
        const dirent* d = readdir(m_dir);
        if (!d) {
            m_lastError = errno ? errno : kNoMoreNames;
            return m_lastError;
        }
        if (Examine(d->d_name)) {
            m_lastError = 0;
            return 0;
        }
    }
}

entry* CDirSearch::PrepareResult(const wchar_t* name, int length) {
    // Each result is a fresh block sized to its name, and reset frees the previous one unless
    // TakeResult has already taken it.
    if (m_flags & kSearchNewEntries) {
        m_result.reset(NewEntry(name, length));
        return m_result.get();
    }
    // One block grows only when a longer name comes and never holds fewer than 255 characters;
    // NewEntry gets a blank name of that length just to size the block.
    if (!m_result || length > m_capacity) {
        m_capacity = length > 255 ? length : 255;
        const std::wstring room(static_cast<size_t>(m_capacity), L' ');
        m_result.reset(NewEntry(room.c_str(), m_capacity));
    }
    entry* e = m_result.get();
    // A reused block still holds the previous entry's fields, so the head is zeroed and the cached
    // values are reset as NewEntry does.
    std::memset(static_cast<void*>(e), 0, sizeof(entry));
    e->cached[0] = e->cached[1] = -1;
    e->nameLength = length;
    std::memcpy(e->name, name, static_cast<size_t>(length) * sizeof(wchar_t));
    e->name[length] = 0;
    return e;
}

bool CDirSearch::Examine(const char* utf8Name) {
    // Names with a leading dot, "." and ".." included, are dropped unless kSearchHidden is set.
    if (utf8Name[0] == '.' && !(m_flags & kSearchHidden)) return false;
    // Most names are ASCII: widen them without the decoder.
    wchar_t ascii[256];
    const wchar_t* name = ascii;
    int length = 0;
    bool plain = true;
    for (const char* p = utf8Name; *p; ++p, ++length) {
        // The fast path stops at the first non-ASCII byte or at 255 characters, which is all that
        // ascii can hold with its terminator.
        if (static_cast<unsigned char>(*p) >= 0x80 || length == 255) {
            plain = false;
            break;
        }
        ascii[length] = static_cast<unsigned char>(*p);
    }
    if (plain) {
        ascii[length] = 0;
    } else {
        m_decoded.FromUtf8(utf8Name);
        name = m_decoded.Text();
        length = m_decoded.Length();
    }
    if (!(m_mask.Length() == 1 && m_mask.At(0) == L'*') && !SimpleMaskMatch(m_mask, name))
        return false;

    struct stat st;
    const int fd = dirfd(m_dir);
    // A name that vanished after readdir fails here and is skipped, like a mask miss.
    if (fstatat(fd, utf8Name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    // Qualification looks at the name itself: a link to a directory is not
    // a directory here, so tree scans never follow links.
    const bool isDir = S_ISDIR(st.st_mode);
    // kSearchDirsOnly keeps only directories; otherwise files always pass and directories need
    // kSearchDirectories.
    if ((m_flags & kSearchDirsOnly) ? !isDir : (isDir && !(m_flags & kSearchDirectories)))
        return false;

    FillEntryFromStat(*PrepareResult(name, length), st, fd, utf8Name, m_uid, m_gid);
    return true;
}

void FillEntryFromStat(entry& e, const struct stat& linkStat, int dirFd, const char* utf8Name,
                       uid_t uid, gid_t gid) {
    struct stat st = linkStat;
    uint16_t attrib = 0;
    // The target's stat replaces the link's own, so a link to a directory gets kAttrDirectory and
    // size 0; a broken link keeps the link's own fields.
    if (S_ISLNK(st.st_mode)) {
        attrib |= kAttrLink;
        struct stat target;
        if (fstatat(dirFd, utf8Name, &target, 0) != 0)
            attrib |= kAttrBrokenLink;
        else
            st = target;
    }
    if (S_ISDIR(st.st_mode)) attrib |= kAttrDirectory;
    const wchar_t* name = e.name;
    // ".." starts with a dot but is not marked hidden.
    if (name[0] == L'.' && !(name[1] == L'.' && name[2] == 0)) attrib |= kAttrHidden;
    // One applicable write bit is enough: the others' bit, the group bit when the group matches,
    // or the owner bit when the owner matches.
    const bool writable = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid == gid) ||
                          ((st.st_mode & S_IWUSR) && st.st_uid == uid);
    if (!writable) attrib |= kAttrReadOnly;
    e.size = (attrib & kAttrDirectory) ? 0 : static_cast<uint64_t>(st.st_size);
    e.attrib = attrib;
    e.mode = static_cast<uint16_t>(st.st_mode);
    e.owner = st.st_uid;
    e.group = st.st_gid;
    e.mtimeSec = st.st_mtim.tv_sec;
    e.mtimeNsec = static_cast<uint32_t>(st.st_mtim.tv_nsec);
}

int FindFileEntry(const Westring& path, EntryPtr& out) {
    CDirSearch search;
    // kSearchNewEntries lets TakeResult hand over the first match, and the search's destructor
    // closes the directory.
    const int rc = search.Start(path, kSearchEverything | kSearchNewEntries);
    if (rc == 0) out = search.TakeResult();
    return rc;
}
