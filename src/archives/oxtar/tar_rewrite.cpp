// The TAR rewrite through libarchive.
#include "tar_rewrite.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TReadCloser {
    archive* a;
    ~TReadCloser() { archive_read_free(a); }
};
struct TWriteCloser {
    archive* a;
    ~TWriteCloser() { archive_write_free(a); }
};

// The temporary archive goes unless it was renamed into place.
class CTempArchive {
public:
    ~CTempArchive() {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
    bool Create(const std::string& beside, std::string& error) {
        const size_t slash = beside.rfind('/');
        std::string dir = slash == std::string::npos ? "." : beside.substr(0, slash);
        if (dir.empty()) dir = "/";
        std::string pattern = dir + "/.oxtar.XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            error = dir + ": " + std::strerror(errno);
            return false;
        }
        m_fd = fd;
        m_path = pattern;
        return true;
    }
    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }
    void Kept() { m_path.clear(); }

private:
    std::string m_path;
    int m_fd = -1;
};

// The member itself or one below it (a directory takes its members along).
bool Matches(const std::string& member, const std::string& name) {
    if (member == name) return true;
    return member.size() > name.size() && member.compare(0, name.size(), name) == 0 &&
           member[name.size()] == '/';
}

bool CopyData(archive* in, archive* out, std::string& error) {
    const void* block;
    size_t size;
    la_int64_t offset;
    for (;;) {
        const int r = archive_read_data_block(in, &block, &size, &offset);
        if (r == ARCHIVE_EOF) return true;
        if (r != ARCHIVE_OK) {
            error = archive_error_string(in) ? archive_error_string(in) : "read error";
            return false;
        }
        if (archive_write_data(out, block, size) < 0) {
            error = archive_error_string(out) ? archive_error_string(out) : "write error";
            return false;
        }
    }
}

bool AddFromDisk(archive* out, const std::string& path, std::string& error) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    archive_entry* e = archive_entry_new();
    archive_entry_copy_stat(e, &st);
    archive_entry_set_pathname(e, NormalTarName(path).c_str());
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0) {
            archive_entry_free(e);
            error = path + ": " + std::strerror(errno);
            return false;
        }
        target[n] = 0;
        archive_entry_set_symlink(e, target);
    }
    if (!S_ISREG(st.st_mode)) archive_entry_set_size(e, 0);
    bool ok = archive_write_header(out, e) == ARCHIVE_OK;
    archive_entry_free(e);
    if (!ok) {
        error = path + ": " + (archive_error_string(out) ? archive_error_string(out) : "");
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        char buffer[65536];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            if (archive_write_data(out, buffer, static_cast<size_t>(n)) < 0) {
                ok = false;
                break;
            }
        if (n < 0) ok = false;
        close(fd);
        if (!ok) {
            error = path + ": " + std::strerror(errno ? errno : EIO);
            return false;
        }
    }
    if (S_ISDIR(st.st_mode)) {
        DIR* d = opendir(path.c_str());
        if (!d) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        std::set<std::string> children; // sorted, so archives come out the same each time
        while (dirent* de = readdir(d))
            if (std::strcmp(de->d_name, ".") != 0 && std::strcmp(de->d_name, "..") != 0)
                children.insert(de->d_name);
        closedir(d);
        for (const std::string& child : children)
            if (!AddFromDisk(out, path + "/" + child, error)) return false;
    }
    return true;
}

} // namespace

std::string NormalTarName(std::string name) {
    while (name.size() > 2 && name.compare(0, 2, "./") == 0)
        name.erase(0, 2);
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return name;
}

int RewriteTar(const TTarRewriteJob& job, std::string& error) {
    std::vector<std::string> wanted;
    for (const std::string& n : job.names)
        wanted.push_back(NormalTarName(n));
    std::vector<bool> found(wanted.size(), false);

    struct stat original;
    if (stat(job.archive.c_str(), &original) != 0) {
        error = job.archive + ": " + std::strerror(errno);
        return 1;
    }
    TReadCloser in{archive_read_new()};
    archive_read_support_filter_all(in.a);
    archive_read_support_format_tar(in.a);
    archive_read_support_format_gnutar(in.a);
    if (archive_read_open_filename(in.a, job.archive.c_str(), 65536) != ARCHIVE_OK) {
        error = job.archive + ": " + archive_error_string(in.a);
        return 1;
    }
    CTempArchive temp;
    if (!temp.Create(job.archive, error)) return 1;
    TWriteCloser out{archive_write_new()};
    archive_write_set_format_pax_restricted(out.a);
    switch (job.compression) {
    case TarCompression::Gzip:
        archive_write_add_filter_gzip(out.a);
        break;
    case TarCompression::Bzip2:
        archive_write_add_filter_bzip2(out.a);
        break;
    case TarCompression::Xz:
        archive_write_add_filter_xz(out.a);
        break;
    }
    if (archive_write_open_fd(out.a, temp.Fd()) != ARCHIVE_OK) {
        error = archive_error_string(out.a);
        return 1;
    }
    // An updated directory's members are all written anew from the disk.
    archive_entry* e;
    int r;
    while ((r = archive_read_next_header(in.a, &e)) == ARCHIVE_OK) {
        const std::string member = NormalTarName(archive_entry_pathname(e));
        bool drop = false;
        for (size_t i = 0; i < wanted.size(); ++i)
            if (Matches(member, wanted[i])) {
                drop = true;
                found[i] = true;
            }
        if (drop) continue;
        if (archive_write_header(out.a, e) != ARCHIVE_OK) {
            error = member + ": " + archive_error_string(out.a);
            return 1;
        }
        if (archive_entry_size(e) > 0 && !CopyData(in.a, out.a, error)) return 1;
    }
    if (r != ARCHIVE_EOF) {
        error = job.archive + ": " + archive_error_string(in.a);
        return 1;
    }
    if (job.mode == TarRewrite::Delete) {
        for (size_t i = 0; i < wanted.size(); ++i)
            if (!found[i]) {
                error = job.names[i] + ": not found in archive";
                return 1;
            }
    } else {
        for (const std::string& n : job.names)
            if (!AddFromDisk(out.a, n, error)) return 1;
    }
    if (archive_write_close(out.a) != ARCHIVE_OK) {
        error = archive_error_string(out.a);
        return 1;
    }
    if (fchmod(temp.Fd(), original.st_mode & 07777) != 0 || fsync(temp.Fd()) != 0 ||
        close(temp.Fd()) != 0 || rename(temp.Path().c_str(), job.archive.c_str()) != 0) {
        error = job.archive + ": " + std::strerror(errno);
        return 1;
    }
    temp.Kept();
    return 0;
}
