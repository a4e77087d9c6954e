// The TAR rewrite through libarchive, reading the old archive and writing
// the new one through callbacks so that every byte passes the seam.
#include "archives/oxtar/tar_rewrite.h"

#include "archives/oxtar/compressed_check.h"
#include "archives/oxtar/tar_calls.h"
#include "archives/oxtar/tar_from_disk.h"
#include "archives/oxtar/tar_names.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TReadFree {
    archive* a;
    ~TReadFree() { archive_read_free(a); }
};
struct TWriteFree {
    archive* a;
    ~TWriteFree() { archive_write_free(a); }
};
struct TFdClose {
    int fd;
    ~TFdClose() {
        if (fd >= 0) ::close(fd);
    }
};

std::string Why(archive* a, const char* otherwise) {
    const char* why = archive_error_string(a);
    return why && *why ? why : otherwise;
}

struct TArchiveInput {
    ITarCalls* calls;
    int fd;
    CCompressedCheck check;
    char buffer[65536];
};

la_ssize_t ReadOld(archive* a, void* client, const void** block) {
    auto* in = static_cast<TArchiveInput*>(client);
    const ssize_t n = ReadFull(*in->calls, in->fd, in->buffer, sizeof in->buffer);
    if (n < 0) {
        const int error = errno ? errno : EIO;
        archive_set_error(a, error, "%s", std::strerror(error));
        return -1;
    }
    if (!in->check.Feed(in->buffer, static_cast<size_t>(n))) {
        archive_set_error(a, EILSEQ, "%s", in->check.Why().c_str());
        return -1;
    }
    *block = in->buffer;
    return n;
}

la_ssize_t WriteNew(archive* a, void* client, const void* data, size_t size) {
    auto* out = static_cast<CReplaceFile*>(client);
    if (const int error = out->Write(data, size)) {
        archive_set_error(a, error, "%s", std::strerror(error));
        return -1;
    }
    return static_cast<la_ssize_t>(size);
}

// The member itself or one below it (a directory takes its members along).
bool Matches(const std::string& member, const std::string& name) {
    if (member == name) return true;
    return member.size() > name.size() && member.compare(0, name.size(), name) == 0 &&
           member[name.size()] == '/';
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void AddFilter(archive* out, TarCompression compression) {
    switch (compression) {
    case TarCompression::Gzip:
        archive_write_add_filter_gzip(out);
        break;
    case TarCompression::Bzip2:
        archive_write_add_filter_bzip2(out);
        break;
    case TarCompression::Xz:
        archive_write_add_filter_xz(out);
        break;
    }
}

// What the rewrite of one archive needs between its steps.
class CRewrite {
public:
    CRewrite(const TTarRewriteJob& job, std::string& error)
        : m_job(job), m_calls(job.calls ? *job.calls : SystemTarCalls()), m_error(error) {}
    int Run();

private:
    bool OpenOld();
    bool OpenNew();
    bool CopyKept();
    bool CopyData(const std::string& member);
    bool CheckRest();
    // The message of a failed read: what our own check found first.
    bool ReadFailed() {
        m_error = m_job.archive + ": " +
                  (m_input.check.Failed() ? m_input.check.Why()
                                          : Why(m_in.a, "damaged or truncated archive"));
        return false;
    }
    bool AddFromDisk();
    bool Commit();
    // The message of a failed write: the new archive's own error first.
    bool WriteFailed(const std::string& what) {
        m_error = m_out.Error() ? m_job.archive + ": " + std::strerror(m_out.Error()) : what;
        return false;
    }

    const TTarRewriteJob& m_job;
    ITarCalls& m_calls;
    std::string& m_error;
    std::vector<std::string> m_wanted;
    std::vector<bool> m_found;
    std::vector<std::string> m_prefix; // the stored form of each name replaced
    TFdClose m_oldFd{-1};
    struct stat m_old {};
    TArchiveInput m_input;
    TReadFree m_in{archive_read_new()};
    CReplaceFile m_out;
    TWriteFree m_writer{archive_write_new()};
};

int CRewrite::Run() {
    for (const std::string& n : m_job.names) {
        m_wanted.push_back(NormalTarName(n));
        if (m_wanted.back().empty()) {
            m_error = "an empty name";
            return 1;
        }
    }
    m_found.assign(m_wanted.size(), false);
    m_prefix.assign(m_wanted.size(), "");
    if (!OpenOld() || !OpenNew() || !CopyKept()) return 1;
    if (m_job.mode == TarRewrite::Delete) {
        for (size_t i = 0; i < m_wanted.size(); ++i)
            if (!m_found[i]) {
                m_error = m_job.names[i] + ": not found in archive";
                return 1;
            }
    } else if (!AddFromDisk()) {
        return 1;
    }
    return Commit() ? 0 : 1;
}

bool CRewrite::OpenOld() {
    m_oldFd.fd = m_calls.Open(m_job.archive.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (m_oldFd.fd < 0 || ::fstat(m_oldFd.fd, &m_old) != 0) {
        m_error = m_job.archive + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(m_old.st_mode)) {
        m_error = m_job.archive + ": not a regular file";
        return false;
    }
    m_input.calls = &m_calls;
    m_input.fd = m_oldFd.fd;
    archive_read_support_filter_all(m_in.a);
    archive_read_support_format_tar(m_in.a);
    archive_read_support_format_gnutar(m_in.a);
    if (archive_read_open(m_in.a, &m_input, nullptr, ReadOld, nullptr) != ARCHIVE_OK)
        return ReadFailed();
    return true;
}

bool CRewrite::OpenNew() {
    TReplaceOptions options;
    options.calls = &m_calls;
    // The old archive removed or changed by someone else meanwhile: writing
    // ours over it would bring it back or undo their change.
    options.beforeRename = [this] {
        struct stat now;
        if (::stat(m_out.TargetPath().Text(), &now) != 0) {
            m_error = m_job.archive + ": removed while it was rewritten";
            return errno ? errno : ENOENT;
        }
        if (SameFile(now, m_old)) return 0;
        m_error = m_job.archive + ": changed by someone else while it was rewritten";
        return ESTALE;
    };
    if (const int error = m_out.Open(m_job.archive.c_str(), options)) {
        m_error = m_job.archive + ": cannot write the new archive: " + std::strerror(error);
        return false;
    }
    archive_write_set_format_pax_restricted(m_writer.a);
    AddFilter(m_writer.a, m_job.compression);
    // No padding after the compressed data.
    archive_write_set_bytes_in_last_block(m_writer.a, 1);
    if (archive_write_open(m_writer.a, &m_out, nullptr, WriteNew, nullptr) != ARCHIVE_OK)
        return WriteFailed(m_job.archive + ": " + Why(m_writer.a, "cannot write the new archive"));
    return true;
}

// Every member not deleted or replaced, as it was.
bool CRewrite::CopyKept() {
    archive_entry* e;
    int r;
    // A warning is a name that could not be converted; the entry is whole.
    while ((r = archive_read_next_header(m_in.a, &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const std::string stored = StoredName(e);
        const std::string member = NormalTarName(stored);
        bool drop = false;
        for (size_t i = 0; i < m_wanted.size(); ++i)
            if (Matches(member, m_wanted[i])) {
                if (!m_found[i]) m_prefix[i] = LeadingDots(stored);
                drop = true;
                m_found[i] = true;
            }
        if (drop) continue;
        if (archive_write_header(m_writer.a, e) < ARCHIVE_WARN)
            return WriteFailed(stored + ": " + Why(m_writer.a, "cannot write the new archive"));
        if (archive_entry_size(e) > 0 && !CopyData(stored)) return false;
    }
    if (r != ARCHIVE_EOF) return ReadFailed();
    return CheckRest();
}

// libarchive stops at the end of the TAR data: what follows in the file
// (the end of the compressed stream, its checksum) is read and checked here.
bool CRewrite::CheckRest() {
    for (;;) {
        const ssize_t n = ReadFull(m_calls, m_input.fd, m_input.buffer, sizeof m_input.buffer);
        if (n < 0) {
            m_error = m_job.archive + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        if (!m_input.check.Feed(m_input.buffer, static_cast<size_t>(n))) break;
    }
    if (!m_input.check.Finish()) {
        m_error = m_job.archive + ": " + m_input.check.Why();
        return false;
    }
    // Only zeros may follow the end of the TAR data (the padding of its
    // last record); anything else would be lost (archives put one after
    // the other).
    if (m_input.check.DataEnd() > static_cast<uint64_t>(archive_filter_bytes(m_in.a, 0))) {
        m_error = m_job.archive + ": data after the end of the archive";
        return false;
    }
    return true;
}

bool CRewrite::CopyData(const std::string& member) {
    const void* block;
    size_t size;
    la_int64_t offset;
    for (;;) {
        const int r = archive_read_data_block(m_in.a, &block, &size, &offset);
        if (r == ARCHIVE_EOF) return true;
        if (r < ARCHIVE_WARN) return ReadFailed();
        if (size > 0 && archive_write_data(m_writer.a, block, size) < 0)
            return WriteFailed(member + ": " + Why(m_writer.a, "cannot write the new archive"));
    }
}

bool CRewrite::AddFromDisk() {
    CTarDiskWriter disk(m_writer.a, m_calls);
    struct stat temp;
    if (::stat(m_out.TempPath().Text(), &temp) == 0) disk.Skip(temp);
    for (size_t i = 0; i < m_job.names.size(); ++i) {
        const std::string& path = m_job.names[i];
        std::string error;
        if (!disk.Add(path, m_prefix[i] + NormalTarName(path), error)) return WriteFailed(error);
    }
    return true;
}

bool CRewrite::Commit() {
    if (archive_write_close(m_writer.a) != ARCHIVE_OK)
        return WriteFailed(m_job.archive + ": " + Why(m_writer.a, "cannot write the new archive"));
    m_error.clear();
    const int error = m_out.Commit();
    if (error == 0) return true;
    if (m_error.empty()) m_error = m_job.archive + ": " + std::strerror(error);
    return false;
}

} // namespace

int RewriteTar(const TTarRewriteJob& job, std::string& error) {
    const CUtf8Locale utf8;
    CRewrite rewrite(job, error);
    return rewrite.Run();
}
