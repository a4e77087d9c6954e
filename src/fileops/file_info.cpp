/*
 * Builds the label and value rows of the file information window from lstat data. FileInfoRows
 * reads the entry and, for a link, its target text, and FileInfoRowsFor turns both into rows.
 * Sizes, times, user and group names are formatted by the helpers. A failed user or group lookup
 * falls back to the bare numeric id.
 */
#include "fileops/file_info.h"

#include "dialogs/path_shorten.h"
#include "foundation/text_convert.h"
#include "foundation/time_stamp.h"
#include "foundation/westring.h"
#include "panels/size_text.h"
#include "panels/view_text.h"

#include <climits>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

std::wstring TimeText(const struct timespec& ts) {
    return Utf8ToWide(TimeStampText(TimeStampFromTimespec(ts)).Text());
}

// The full size comes from the 20-wide form. When the 6-wide short form differs from it, the short
// form is added in parentheses.
std::wstring SizeValue(uint64_t size, bool thousandSep) {
    std::wstring text = SizeTextTrimmed(size, 20, thousandSep);
    const std::wstring shortForm = SizeTextTrimmed(size, 6, thousandSep);
    if (shortForm != text) text += L" (" + shortForm + L")";
    return text;
}

std::wstring OwnerValue(uid_t uid) {
    // The lookup uses a fixed 16384-byte buffer. Any failure, or a uid with no entry, yields just
    // the number.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::to_wstring(uid);
    std::wstring text = Utf8ToWide(found->pw_name) + L"(" + std::to_wstring(uid) + L")";
    std::string full = found->pw_gecos ? found->pw_gecos : "";
    // Only the text before the first comma of the GECOS field is kept, so "Full Name,Room" gives
    // "Full Name". With no comma, find returns npos and the whole field is kept.
    full = full.substr(0, full.find(','));
    if (!full.empty()) text += L" - " + Utf8ToWide(full);
    return text;
}

std::wstring GroupValue(gid_t gid) {
    std::vector<char> buffer(16384);
    group gr{};
    group* found = nullptr;
    if (getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::to_wstring(gid);
    return Utf8ToWide(found->gr_name) + L"(" + std::to_wstring(gid) + L")";
}

} // namespace

std::wstring FileTypeName(mode_t mode) {
    // Only the file-type bits are compared, so permission bits do not affect the name.
    switch (mode & S_IFMT) {
    case S_IFIFO:
        return L"Named Pipe (FIFO)";
    case S_IFCHR:
        return L"Character device";
    case S_IFDIR:
        return L"Directory";
    case S_IFBLK:
        return L"Block device";
    case S_IFREG:
        return L"Regular file";
    case S_IFLNK:
        return L"Symbolic Link";
    case S_IFSOCK:
        return L"Socket";
    default:
        return L"Unknown";
    }
}

std::vector<TInfoRow> FileInfoRowsFor(const struct stat& st, const std::string& linkTarget,
                                      const TInfoStyle& style) {
    std::vector<TInfoRow> rows;
    rows.push_back({L"Size", SizeValue(static_cast<uint64_t>(st.st_size), style.thousandSep)});
    rows.push_back({L"Access Time", TimeText(st.st_atim)});
    rows.push_back({L"Modified Time", TimeText(st.st_mtim)});
    rows.push_back({L"Changed Time", TimeText(st.st_ctim)});
    rows.push_back({L"Mode", PermissionText(st.st_mode)});
    rows.push_back({L"Hard Links", std::to_wstring(st.st_nlink)});
    // An inode of 0 leaves out the row entirely.
    if (st.st_ino != 0) rows.push_back({L"Inode", std::to_wstring(st.st_ino)});
    rows.push_back({L"Type", FileTypeName(st.st_mode)});
    // A link always gets a Target row, which is empty when its target could not be read.
    if (S_ISLNK(st.st_mode)) {
        const std::wstring target = Utf8ToWide(linkTarget);
        const std::u32string shortened =
            ShortenPath(std::u32string(target.begin(), target.end()), style.targetWidth);
        rows.push_back({L"Target", std::wstring(shortened.begin(), shortened.end())});
    }
    rows.push_back({L"Owner", OwnerValue(st.st_uid)});
    rows.push_back({L"Group", GroupValue(st.st_gid)});
    return rows;
}

bool FileInfoRows(const std::string& path, const TInfoStyle& style, std::vector<TInfoRow>& rows) {
    rows.clear();
    struct stat st {};
    // lstat describes a link itself rather than what it points to, so a dangling link still gets
    // rows.
    if (::lstat(path.c_str(), &st) != 0) return false;
    std::string target;
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> buffer(PATH_MAX + 1);
        // readlink does not add a terminator, so n bytes are copied. A result of 0 or less leaves
        // target empty.
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
        if (n > 0) target.assign(buffer.data(), static_cast<size_t>(n));
    }
    rows = FileInfoRowsFor(st, target, style);
    return true;
}
