/*
 * Writes files from the disk into a libarchive writer. Add lstats the path, passes over the
 * archive being written and names already written, then either hands a non-directory to AddFile or
 * writes a directory header and walks its children in sorted order. AddFile opens a regular file
 * and takes the header from fstat of that descriptor; it also reads link targets. WriteContent
 * then streams exactly the size in the header. Every failure fills `error` with the path and a
 * reason and ends the walk.
 */
#include "archives/oxtar/tar_from_disk.h"

#include "archives/oxtar/tar_names.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

// Frees the entry on every return path.
struct TEntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using TEntry = std::unique_ptr<archive_entry, TEntryFree>;

// Closes the descriptor at the end of its scope; -1 means there is none.
struct TFdClose {
    int fd;
    ~TFdClose() {
        if (fd >= 0) ::close(fd);
    }
};

std::string SystemError(const std::string& path, int error) {
    // An errno of 0 becomes EIO, so the message never reads as a success.
    return path + ": " + std::strerror(error ? error : EIO);
}

std::string WriteError(archive* out, const std::string& path) {
    const char* why = archive_error_string(out);
    return path + ": " + (why && *why ? why : "cannot write the archive");
}

// Below ARCHIVE_WARN the entry was not written (a warning is a name kept as
// bytes where it could not be converted).
bool Written(int result) {
    return result >= ARCHIVE_WARN;
}

} // namespace

std::string CTarDiskWriter::OwnerName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw && pw->pw_name ? pw->pw_name : "";
}

std::string CTarDiskWriter::GroupName(gid_t gid) {
    const group* gr = ::getgrgid(gid);
    return gr && gr->gr_name ? gr->gr_name : "";
}

bool CTarDiskWriter::Add(const std::string& path, const std::string& name, std::string& error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        error = SystemError(path, errno);
        return false;
    }
    // The archive being written is matched by device and inode and passed over without error.
    if (m_skipping && st.st_dev == m_skipDevice && st.st_ino == m_skipInode) return true;
    const bool directory = S_ISDIR(st.st_mode);
    // A name given twice (or a file and its directory) is written once.
    if (!m_written.insert(NormalTarName(name)).second) return true;
    if (!directory) return AddFile(path, name, st, error);

    TEntry e(archive_entry_new());
    archive_entry_copy_stat(e.get(), &st);
    // A directory's stat size is not content, so its header carries none.
    archive_entry_set_size(e.get(), 0);
    archive_entry_copy_pathname(e.get(), name.c_str());
    archive_entry_copy_uname(e.get(), OwnerName(st.st_uid).c_str());
    archive_entry_copy_gname(e.get(), GroupName(st.st_gid).c_str());
    if (!Written(archive_write_header(m_out, e.get()))) {
        error = WriteError(m_out, path);
        return false;
    }
    DIR* d = ::opendir(path.c_str());
    if (!d) {
        error = SystemError(path, errno);
        return false;
    }
    std::set<std::string> children; // sorted, so archives come out the same each time
    // readdir returns null both at the end and on an error; only errno, reset before each call,
    // tells them apart.
    errno = 0;
    while (dirent* de = ::readdir(d)) {
        if (std::strcmp(de->d_name, ".") != 0 && std::strcmp(de->d_name, "..") != 0)
            children.insert(de->d_name);
        errno = 0;
    }
    const int listError = errno;
    ::closedir(d);
    if (listError != 0) {
        error = SystemError(path, listError);
        return false;
    }
    // Example: name "src" and path "src" give the child "src/a" at path "src/a"; name "." gives
    // just "a". lstat fails on an empty path, so path.back() always has a character here.
    const std::string below = NormalTarName(name) == "." ? "" : name + "/";
    const std::string pathBelow = path.back() == '/' ? path : path + "/";
    for (const std::string& child : children)
        if (!Add(pathBelow + child, below + child, error)) return false;
    return true;
}

bool CTarDiskWriter::AddFile(const std::string& path, const std::string& name, struct stat st,
                             std::string& error) {
    TFdClose file{-1};
    if (S_ISREG(st.st_mode)) {
        // The header describes what the open descriptor reads, and a file
        // swapped for a link meanwhile is not followed.
        file.fd = m_calls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        // fstat replaces the lstat data, so the header describes the file actually opened.
        if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
            error = SystemError(path, errno);
            return false;
        }
        // Opening read-only succeeds on a directory too, so a directory put in the file's place is
        // caught here.
        if (!S_ISREG(st.st_mode)) {
            error = path + ": changed while it was read";
            return false;
        }
    }
    TEntry e(archive_entry_new());
    archive_entry_copy_stat(e.get(), &st);
    archive_entry_copy_pathname(e.get(), name.c_str());
    archive_entry_copy_uname(e.get(), OwnerName(st.st_uid).c_str());
    archive_entry_copy_gname(e.get(), GroupName(st.st_gid).c_str());
    if (S_ISLNK(st.st_mode)) {
        // The buffer is the link size plus 256 bytes, so a target that grew fills it. Example:
        // st_size 10 gives 266 bytes, and readlink returning 266 means the target changed.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            error = SystemError(path, errno);
            return false;
        }
        if (static_cast<size_t>(n) == target.size()) {
            error = path + ": changed while it was read";
            return false;
        }
        target.resize(static_cast<size_t>(n));
        archive_entry_copy_symlink(e.get(), target.c_str());
    }
    // Links, devices and fifos carry no data after their header.
    if (!S_ISREG(st.st_mode)) archive_entry_set_size(e.get(), 0);
    if (!Written(archive_write_header(m_out, e.get()))) {
        error = WriteError(m_out, path);
        return false;
    }
    // Only a regular file has an open descriptor and content to copy.
    return file.fd < 0 || WriteContent(file.fd, path, st.st_size, error);
}

// Exactly `size` bytes: a file that ends early or goes on was changed while
// it was read, and libarchive would otherwise pad or cut it without a word.
bool CTarDiskWriter::WriteContent(int fd, const std::string& path, long long size,
                                  std::string& error) {
    // One 64 KiB buffer is reused for every file.
    m_buffer.resize(65536);
    long long left = size;
    while (left > 0) {
        // Example: a file of 70000 bytes is read as 65536 bytes, then 4464.
        const size_t want = left < static_cast<long long>(m_buffer.size())
                                ? static_cast<size_t>(left)
                                : m_buffer.size();
        const ssize_t n = ReadFull(m_calls, fd, m_buffer.data(), want);
        if (n < 0) {
            error = SystemError(path, errno);
            return false;
        }
        // ReadFull returns 0 only at end of file, so the file is shorter than its header says.
        if (n == 0) {
            error = path + ": changed while it was read";
            return false;
        }
        if (archive_write_data(m_out, m_buffer.data(), static_cast<size_t>(n)) < 0) {
            error = WriteError(m_out, path);
            return false;
        }
        left -= n;
    }
    char more;
    // One more byte is asked for: getting one means the file grew after the header was written.
    const ssize_t extra = ReadFull(m_calls, fd, &more, 1);
    if (extra != 0) {
        error = extra < 0 ? SystemError(path, errno) : path + ": changed while it was read";
        return false;
    }
    return true;
}
