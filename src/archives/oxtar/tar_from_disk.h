// Writing files from the disk into a TAR archive being made: a file, a
// symbolic link or a directory with everything below it, sorted so that the
// same tree always gives the same archive. A regular file is read through
// the descriptor it was opened with, and its header comes from that
// descriptor: a file that vanished, became unreadable or changed size
// between being listed and being read is an error, never a member with
// made-up content. Names already written are not written twice, and the
// new archive itself (when it lies inside a directory being added) is left
// out.
#pragma once

#include "archives/oxtar/tar_calls.h"

#include <set>
#include <string>
#include <sys/stat.h>

struct archive;

class CTarDiskWriter {
public:
    CTarDiskWriter(archive* out, ITarCalls& calls) : m_out(out), m_calls(calls) {}

    // A file left out wherever it turns up (the archive being written).
    void Skip(const struct stat& st) {
        m_skipDevice = st.st_dev;
        m_skipInode = st.st_ino;
        m_skipping = true;
    }
    // Adds `path` as member `name` (and what is below it as name + "/" +
    // child). False with `error` saying why.
    [[nodiscard]] bool Add(const std::string& path, const std::string& name, std::string& error);

private:
    bool AddFile(const std::string& path, const std::string& name, struct stat st,
                 std::string& error);
    bool WriteContent(int fd, const std::string& path, long long size, std::string& error);
    std::string OwnerName(uid_t uid);
    std::string GroupName(gid_t gid);

    archive* m_out;
    ITarCalls& m_calls;
    std::set<std::string> m_written;
    std::string m_buffer;
    dev_t m_skipDevice = 0;
    ino_t m_skipInode = 0;
    bool m_skipping = false;
};
